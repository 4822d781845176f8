import {
  isBoolean,
  isCount,
  isNonEmptyString,
  isObject,
  isString,
  nullable,
  optional,
  readList,
  type JsonObject,
} from "../../lib/json";

export type HistoryEntry =
  | { readonly role: "user"; readonly content: string }
  | { readonly role: "assistant"; readonly text: string }
  | { readonly role: "tool" };

export interface PendingQuestion {
  readonly id: string;
}

export interface PendingInteraction {
  readonly kind: string;
  readonly delivery: "sync" | "async";
  readonly requestId: string;
}

export interface ResumeAdmission {
  readonly allowed: boolean;
  readonly reason?: string | null;
}

export interface NativeSession {
  readonly runtimeId: string;
  readonly revision: number;
  readonly lastResetRequestId?: string | null;
}

export interface Conversation {
  readonly sessionId?: string | null;
  readonly runId?: string | null;
  readonly taskId?: string | null;
  readonly revision?: number;
  readonly state: string;
  readonly blockReason?: string | null;
  readonly history: readonly HistoryEntry[];
  readonly pendingQuestion?: PendingQuestion | null;
  readonly pendingInteractions?: readonly PendingInteraction[];
  readonly resumeAdmission?: ResumeAdmission | null;
  readonly nativeSession?: NativeSession | null;
  // Their records are checked by the wait-timing and model code.
  readonly runtimeStages?: readonly unknown[];
  readonly messageTimings?: readonly unknown[];
  readonly contextCompactions?: readonly unknown[];
}

export const MAX_MESSAGE_TIMINGS = 16;
export const MAX_CONTEXT_COMPACTIONS = 32;

export function readHistoryEntry(value: unknown): HistoryEntry | null {
  if (!isObject(value)) return null;
  switch (value.role) {
    case "user":
      return isString(value.content) ? (value as HistoryEntry) : null;
    case "assistant":
      return isString(value.text) ? (value as HistoryEntry) : null;
    case "tool":
      return value as HistoryEntry;
    default:
      return null;
  }
}

function readPendingInteraction(value: unknown): PendingInteraction | null {
  if (!isObject(value)) return null;
  const { kind, delivery, requestId } = value;
  if (!isString(kind) || (delivery !== "sync" && delivery !== "async") || !isNonEmptyString(requestId)) return null;
  return value as unknown as PendingInteraction;
}

function isPendingQuestion(value: unknown): value is PendingQuestion {
  return isObject(value) && isNonEmptyString(value.id);
}

function isResumeAdmission(value: unknown): value is ResumeAdmission {
  return isObject(value) && isBoolean(value.allowed) && nullable(value.reason, isString);
}

function isNativeSession(value: unknown): value is NativeSession {
  return (
    isObject(value) &&
    isString(value.runtimeId) &&
    isCount(value.revision) &&
    nullable(value.lastResetRequestId, isString)
  );
}

function isListUpTo(max: number) {
  return (value: unknown): value is unknown[] => Array.isArray(value) && value.length <= max;
}

const isList = isListUpTo(Number.MAX_SAFE_INTEGER);

export function readConversation(value: unknown): Conversation | null {
  if (!isObject(value)) return null;
  const c: JsonObject = value;
  const shapeOk =
    nullable(c.sessionId, isString) &&
    nullable(c.runId, isString) &&
    nullable(c.taskId, isString) &&
    optional(c.revision, isCount) &&
    isString(c.state) &&
    nullable(c.blockReason, isString) &&
    nullable(c.pendingQuestion, isPendingQuestion) &&
    nullable(c.resumeAdmission, isResumeAdmission) &&
    nullable(c.nativeSession, isNativeSession) &&
    optional(c.runtimeStages, isList) &&
    optional(c.messageTimings, isListUpTo(MAX_MESSAGE_TIMINGS)) &&
    optional(c.contextCompactions, isListUpTo(MAX_CONTEXT_COMPACTIONS));
  if (!shapeOk) return null;
  const history = readList(c.history, readHistoryEntry);
  if (history === null) return null;
  if (c.pendingInteractions === undefined) return { ...c, history } as unknown as Conversation;
  const pendingInteractions = readList(c.pendingInteractions, readPendingInteraction);
  if (pendingInteractions === null) return null;
  return { ...c, history, pendingInteractions } as unknown as Conversation;
}
