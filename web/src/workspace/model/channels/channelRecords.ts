// Checks of the records the Workspace Core answers for channels. A record
// that fails is refused whole, before any state changes.

import { isBoolean, isObject, isString, type JsonObject } from "../../../lib/json";
import { QUEUE_LIMIT } from "./channelIds";

export type AutonomyMode = "off" | "mention" | "ambient";

export interface ChannelAutonomy {
  readonly schemaVersion: 1;
  readonly mode: AutonomyMode;
  readonly mutedAgentIds: readonly string[];
  readonly pausedUntil?: string;
  readonly cooldownMs: 600000;
}

export interface ChannelEntry {
  readonly id: string;
  readonly name: string;
  readonly memberIds: readonly string[];
  readonly autonomy?: ChannelAutonomy;
}

export interface ChannelCatalog {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly revision: number;
  readonly channels: readonly ChannelEntry[];
}

export interface ChannelTranscriptMessage {
  readonly role: string;
  readonly content?: unknown;
  readonly text?: unknown;
}

export interface ChannelMessage {
  readonly id: string;
  readonly turnId: string;
  readonly agentId: string | null;
  readonly displayName: string;
  readonly message: ChannelTranscriptMessage;
}

export interface ChannelReply {
  readonly agentId: string;
  readonly displayName: string;
  readonly state: string;
  readonly depth?: 0 | 1;
  readonly wokenBy?: string;
  readonly passedBy?: string;
  readonly passReason?: string;
}

export interface ChannelTurn {
  readonly id: string;
  readonly state: string;
  readonly origin?: "user" | "autonomy";
  readonly rootTurnId?: string;
  readonly replies: readonly ChannelReply[];
}

export interface ChannelApproval {
  readonly id: string;
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly channelId: string;
  readonly [field: string]: unknown;
}

export interface ChannelQuestion {
  readonly agentId: string;
  readonly displayName: string;
  readonly conversation: {
    readonly pendingQuestion: { readonly id: string; readonly [field: string]: unknown };
    readonly resumeAdmission?: { readonly allowed: boolean };
    readonly [field: string]: unknown;
  };
}

export interface ChannelConversation {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly channel: ChannelEntry;
  readonly revision: number;
  readonly state: string;
  readonly messages: readonly ChannelMessage[];
  readonly turns: readonly ChannelTurn[];
  readonly approvals: readonly ChannelApproval[];
  readonly questions?: readonly ChannelQuestion[];
  readonly pendingCount?: number;
  readonly queueNeedsResume?: boolean;
}

export interface SendAcceptance {
  readonly queued?: boolean;
  readonly position?: number;
}

export const AUTONOMY_COOLDOWN_MS = 600000;
const AUTONOMY_KEYS = new Set(["schemaVersion", "mode", "mutedAgentIds", "pausedUntil", "cooldownMs"]);
const UTC_TIME = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(?:\.\d{1,3})?Z$/;

export const isRevision = (value: unknown): value is number => Number.isSafeInteger(value) && (value as number) >= 0;

export function isPausedUntil(value: unknown): value is string {
  return isString(value) && UTC_TIME.test(value) && Number.isFinite(Date.parse(value));
}

export function isValidAutonomy(value: unknown, memberIds: readonly string[]): value is ChannelAutonomy {
  if (!isObject(value) || !Object.keys(value).every((key) => AUTONOMY_KEYS.has(key))) return false;
  if (value.schemaVersion !== 1 || value.cooldownMs !== AUTONOMY_COOLDOWN_MS) return false;
  if (value.mode !== "off" && value.mode !== "mention" && value.mode !== "ambient") return false;
  const muted = value.mutedAgentIds;
  if (!Array.isArray(muted) || !muted.every(isString) || new Set(muted).size !== muted.length) return false;
  if (!muted.every((id) => memberIds.includes(id))) return false;
  return value.pausedUntil === undefined || isPausedUntil(value.pausedUntil);
}

export function sameAutonomy(a: ChannelAutonomy, b: ChannelAutonomy): boolean {
  return (
    a.schemaVersion === b.schemaVersion &&
    a.mode === b.mode &&
    a.cooldownMs === b.cooldownMs &&
    a.pausedUntil === b.pausedUntil &&
    a.mutedAgentIds.length === b.mutedAgentIds.length &&
    a.mutedAgentIds.every((id) => b.mutedAgentIds.includes(id))
  );
}

function memberList(entry: JsonObject): string[] {
  return Array.isArray(entry.memberIds) ? entry.memberIds.filter(isString) : [];
}

function autonomyFits(entry: unknown): boolean {
  if (!isObject(entry)) return false;
  return entry.autonomy === undefined || isValidAutonomy(entry.autonomy, memberList(entry));
}

export class ChannelRecordError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "ChannelRecordError";
  }
}

const fail = (message: string): never => {
  throw new ChannelRecordError(message);
};

export function readScope(value: unknown, workspaceId: string, generation: string): JsonObject {
  if (!isObject(value) || value.workspaceId !== workspaceId || value.resourceGeneration !== generation) {
    fail("Channel response belongs to another Workspace");
  }
  return value as JsonObject;
}

export function readCatalog(value: JsonObject): ChannelCatalog {
  if (!isRevision(value.revision) || !Array.isArray(value.channels) || !value.channels.every(autonomyFits)) {
    fail("Invalid channel catalog");
  }
  return value as unknown as ChannelCatalog;
}

function isReply(value: unknown, turnOrigin: unknown): boolean {
  if (!isObject(value) || !isString(value.agentId) || !isString(value.displayName) || !isString(value.state)) return false;
  if (value.wokenBy !== undefined && !isString(value.wokenBy)) return false;
  if (value.depth !== undefined && value.depth !== 0 && value.depth !== 1) return false;
  if (value.depth === 1 && (turnOrigin !== "autonomy" || value.wokenBy !== undefined)) return false;
  if (value.state === "passed" && (value.passedBy !== "prefilter" || value.passReason !== "role_unrelated")) return false;
  return true;
}

function isTurn(value: unknown): boolean {
  if (!isObject(value) || !isString(value.id) || !isString(value.state)) return false;
  if (value.origin !== undefined && value.origin !== "user" && value.origin !== "autonomy") return false;
  if (value.rootTurnId !== undefined && !(isString(value.rootTurnId) && value.rootTurnId !== "")) return false;
  return Array.isArray(value.replies) && value.replies.every((reply) => isReply(reply, value.origin));
}

// Checks in the order the model reports them; the first failing group names the fault.
export function readConversation(value: unknown, workspaceId: string, generation: string, channelId: string): ChannelConversation {
  if (!isObject(value) || value.workspaceId !== workspaceId || value.resourceGeneration !== generation) {
    fail("Invalid channel conversation");
  }
  const c = value as JsonObject;
  const channel = c.channel;
  const basics =
    isObject(channel) &&
    channel.id === channelId &&
    isRevision(c.revision) &&
    isString(c.state) &&
    Array.isArray(c.messages) &&
    Array.isArray(c.approvals) &&
    Array.isArray(c.turns) &&
    c.approvals.every(
      (card) =>
        isObject(card) &&
        isString(card.id) &&
        card.workspaceId === workspaceId &&
        card.resourceGeneration === generation &&
        card.channelId === channelId,
    ) &&
    c.messages.every(isMessage) &&
    (c.questions === undefined || (Array.isArray(c.questions) && c.questions.every(isQuestion)));
  if (!basics) fail("Invalid channel conversation");
  if (!autonomyFits(channel)) fail("Invalid channel autonomy");
  const interjection =
    (c.pendingCount === undefined || (Number.isSafeInteger(c.pendingCount) && (c.pendingCount as number) >= 0 && (c.pendingCount as number) <= QUEUE_LIMIT)) &&
    (c.queueNeedsResume === undefined || isBoolean(c.queueNeedsResume)) &&
    (c.turns as unknown[]).every(isTurn);
  if (!interjection) fail("Invalid channel interjection state");
  return c as unknown as ChannelConversation;
}

function isMessage(value: unknown): boolean {
  if (!isObject(value) || !isString(value.id) || !isString(value.turnId) || !isString(value.displayName)) return false;
  if (value.agentId !== null && !isString(value.agentId)) return false;
  return isObject(value.message) && isString(value.message.role);
}

function isQuestion(value: unknown): boolean {
  if (!isObject(value) || !isString(value.agentId) || !isString(value.displayName) || !isObject(value.conversation)) return false;
  const { pendingQuestion, resumeAdmission } = value.conversation;
  if (!isObject(pendingQuestion) || !isString(pendingQuestion.id)) return false;
  return resumeAdmission === undefined || resumeAdmission === null || (isObject(resumeAdmission) && isBoolean(resumeAdmission.allowed));
}

export function readAcceptance(
  value: unknown,
  expected: { workspaceId: string; generation: string; channelId: string; requestId: string },
  queue: { usable: boolean; isAnswer: boolean },
): SendAcceptance {
  const ok =
    isObject(value) &&
    value.workspaceId === expected.workspaceId &&
    value.resourceGeneration === expected.generation &&
    value.channelId === expected.channelId &&
    value.requestId === expected.requestId &&
    value.accepted === true;
  if (!ok) fail("Invalid channel acceptance");
  const answer = value as JsonObject;
  const carriesQueue = answer.queued !== undefined || answer.position !== undefined;
  if ((queue.usable && !queue.isAnswer) || carriesQueue) {
    const queued = answer.queued;
    const position = answer.position;
    const positionFits = queued === true ? Number.isSafeInteger(position) && (position as number) >= 1 && (position as number) <= QUEUE_LIMIT : position === 0;
    if (!isBoolean(queued) || !queue.usable || !positionFits) fail("Invalid channel queue receipt");
    return { queued: queued as boolean, position: position as number };
  }
  return {};
}

export type ReceiptState = "accepted" | "rejected" | "unknown";

export function readReceipt(
  value: unknown,
  expected: { workspaceId: string; generation: string; channelId: string; requestId: string },
): ReceiptState | null {
  const ok =
    isObject(value) &&
    value.workspaceId === expected.workspaceId &&
    value.resourceGeneration === expected.generation &&
    value.channelId === expected.channelId &&
    value.requestId === expected.requestId;
  if (!ok) return null;
  const state = (value as JsonObject).state;
  return state === "accepted" || state === "rejected" || state === "unknown" ? state : null;
}

// A numeric JSON-RPC code means the Core answered with a refusal; anything
// else (no answer, a lost socket, an invalid answer) leaves the outcome open.
export function isRefusal(failure: unknown): boolean {
  return typeof failure === "object" && failure !== null && typeof (failure as { code?: unknown }).code === "number";
}
