// Readers of the engine's collaboration answers. A malformed answer throws:
// the model treats it like a request that failed.

import { isNonEmptyString, isObject, isString, type JsonObject } from "../../../lib/json";
import type {
  CollaborationBootstrap,
  CollaborationChannel,
  CollaborationDirectory,
  CollaborationMember,
  CollaborationMention,
  CollaborationMessage,
  CollaborationRole,
  CollaborationWorkspaceEntry,
} from "./collaborationState";

export class MalformedAnswer extends Error {}

function object(value: unknown): JsonObject {
  if (!isObject(value)) throw new MalformedAnswer("not an object");
  return value;
}

function text(record: JsonObject, key: string): string {
  const value = record[key];
  if (!isNonEmptyString(value)) throw new MalformedAnswer(`no ${key}`);
  return value;
}

function optionalText(record: JsonObject, key: string): string | undefined {
  const value = record[key];
  if (value === undefined || value === null) return undefined;
  if (!isString(value)) throw new MalformedAnswer(`bad ${key}`);
  return value;
}

const cursor = (record: JsonObject, key: string): string | null => optionalText(record, key) || null;

function list<T>(value: unknown, read: (entry: unknown) => T): T[] {
  if (!Array.isArray(value)) throw new MalformedAnswer("not a list");
  return value.map((entry) => read(entry));
}

const ROLES: readonly string[] = ["OWNER", "ADMIN", "MEMBER"];

function role(value: unknown): CollaborationRole {
  if (!isString(value) || !ROLES.includes(value)) throw new MalformedAnswer("bad role");
  return value as CollaborationRole;
}

function channel(value: unknown): CollaborationChannel {
  const record = object(value);
  const id = text(record, "id");
  return { id, displayName: optionalText(record, "displayName") || id };
}

export function readMention(value: unknown): CollaborationMention {
  const record = object(value);
  if (record.kind !== "human") throw new MalformedAnswer("bad mention");
  return { kind: "human", principalId: text(record, "principalId") };
}

const mentionsOf = (record: JsonObject) => (record.mentions === undefined || record.mentions === null ? undefined : list(record.mentions, readMention));

function message(value: unknown): CollaborationMessage {
  const record = object(value);
  const mentions = mentionsOf(record);
  const sequence = optionalText(record, "sequence");
  return {
    id: text(record, "id"),
    channelId: text(record, "channelId"),
    senderPrincipalId: text(record, "senderPrincipalId"),
    body: optionalText(record, "body") ?? "",
    createdAt: optionalText(record, "createdAt") ?? "",
    ...(sequence ? { sequence } : {}),
    ...(mentions ? { mentions } : {}),
  };
}

function member(value: unknown): CollaborationMember | null {
  const record = object(value);
  // Agent members are not part of this roster.
  if (record.kind !== "human") return null;
  const principalId = text(record, "principalId");
  return { principalId, displayName: optionalText(record, "displayName") || principalId, kind: "human", role: role(record.role) };
}

function workspace(value: unknown): CollaborationWorkspaceEntry {
  const record = object(value);
  const displayName = optionalText(record, "displayName");
  return { workspaceId: text(record, "workspaceId"), ...(displayName ? { displayName } : {}) };
}

export function readDirectory(value: unknown): CollaborationDirectory {
  const record = object(value);
  return { accountScope: text(record, "accountScope"), workspaces: list(record.workspaces, workspace), nextCursor: cursor(record, "nextCursor") };
}

export function readBootstrap(value: unknown): CollaborationBootstrap {
  const record = object(value);
  const membership = object(record.membership);
  const epoch = membership.epoch;
  if (!isString(epoch) && !Number.isSafeInteger(epoch)) throw new MalformedAnswer("bad epoch");
  const workspaceId = text(record, "workspaceId");
  return {
    workspaceId,
    displayName: optionalText(record, "displayName") || workspaceId,
    membership: { principalId: text(membership, "principalId"), epoch: epoch as string | number, role: role(membership.role) },
    channels: list(record.channels, channel),
    cursor: text(record, "cursor"),
  };
}

export function readMembersPage(value: unknown) {
  const record = object(value);
  const members = list(record.members, member).filter((entry): entry is CollaborationMember => entry !== null);
  return { workspaceId: text(record, "workspaceId"), members, nextCursor: cursor(record, "nextCursor") };
}

export function readHistoryPage(value: unknown) {
  const record = object(value);
  return { workspaceId: text(record, "workspaceId"), channelId: text(record, "channelId"), messages: list(record.messages, message), nextBefore: cursor(record, "nextBefore") };
}

export interface SyncEvent {
  readonly type: string;
  readonly channel?: CollaborationChannel;
  readonly message?: CollaborationMessage;
}

function event(value: unknown): SyncEvent {
  const record = object(value);
  return {
    type: optionalText(record, "type") ?? "",
    ...(isObject(record.channel) ? { channel: channel(record.channel) } : {}),
    ...(isObject(record.message) ? { message: message(record.message) } : {}),
  };
}

export function readSyncAnswer(value: unknown) {
  const record = object(value);
  return { workspaceId: text(record, "workspaceId"), events: list(record.events, event), cursor: text(record, "cursor"), hasMore: record.hasMore === true };
}

export function readSendAnswer(value: unknown) {
  const record = object(value);
  const sequence = optionalText(record, "sequence");
  const mentions = mentionsOf(record);
  return {
    workspaceId: text(record, "workspaceId"),
    channelId: text(record, "channelId"),
    senderPrincipalId: text(record, "senderPrincipalId"),
    messageId: text(record, "messageId"),
    createdAt: optionalText(record, "createdAt") ?? "",
    ...(sequence ? { sequence } : {}),
    ...(mentions ? { mentions } : {}),
  };
}

export function readCreatedChannel(value: unknown) {
  const record = object(value);
  return { workspaceId: text(record, "workspaceId"), channel: channel(record.channel) };
}
