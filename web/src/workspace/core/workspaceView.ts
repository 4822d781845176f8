import { readConversation, type Conversation } from "./conversation";
import { isAgentId, isWorkspaceId } from "./ids";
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
import type { PermissionTier } from "./runtimePlatform";

// Records keep the fields they arrived with; the types list only the fields
// checked here, and screens check any others they read themselves.

export interface AgentRuntime {
  readonly id: string;
  readonly available: boolean;
}

export interface AgentRecord {
  readonly agentId: string;
  readonly kind: "main" | "colleague";
  readonly state: "active" | "archived";
  readonly configRevision?: string | number;
  readonly agentEpoch?: number;
  readonly runtime?: AgentRuntime | null;
  readonly permissionTier?: PermissionTier;
}

export interface ConnectionEntry {
  readonly id: string;
}

export interface ConnectionsRecord {
  readonly revision: number;
  readonly defaultConnectionId: string | null;
  readonly connections: readonly ConnectionEntry[];
}

export interface ApprovalRecord {
  readonly id: string;
  readonly kind?: string;
}

export interface RuntimeOption {
  readonly id: string;
  readonly available: boolean;
}

export interface Inheritance {
  readonly state?: string;
}

export interface WorkspaceView {
  readonly syntheticOnly: boolean;
  readonly executionMode?: string;
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly selectedAgentId: string;
  readonly agents: readonly AgentRecord[];
  readonly conversation: Conversation;
  readonly connections?: ConnectionsRecord;
  readonly approvals?: readonly ApprovalRecord[];
  readonly runtimeOptions?: readonly RuntimeOption[];
  readonly inheritance?: Inheritance | null;
}

function isAgentRuntime(value: unknown): value is AgentRuntime {
  return isObject(value) && isString(value.id) && isBoolean(value.available);
}

function isConfigRevision(value: unknown): value is string | number {
  return isString(value) || isCount(value);
}

function isPermissionTier(value: unknown): value is PermissionTier {
  return value === "full-protected" || value === "controlled";
}

export function readAgentRecord(value: unknown): AgentRecord | null {
  if (!isObject(value)) return null;
  const a: JsonObject = value;
  const valid =
    isAgentId(a.agentId) &&
    (a.kind === "main" || a.kind === "colleague") &&
    (a.state === "active" || a.state === "archived") &&
    optional(a.configRevision, isConfigRevision) &&
    optional(a.agentEpoch, isCount) &&
    nullable(a.runtime, isAgentRuntime) &&
    optional(a.permissionTier, isPermissionTier);
  return valid ? (value as unknown as AgentRecord) : null;
}

function readConnectionEntry(value: unknown): ConnectionEntry | null {
  return isObject(value) && isNonEmptyString(value.id) ? (value as unknown as ConnectionEntry) : null;
}

export function readConnectionsRecord(value: unknown): ConnectionsRecord | null {
  if (!isObject(value)) return null;
  const { revision, defaultConnectionId } = value;
  if (!isCount(revision) || !nullable(defaultConnectionId, isString)) return null;
  const connections = readList(value.connections, readConnectionEntry);
  if (connections === null) return null;
  return { ...value, revision, defaultConnectionId: defaultConnectionId ?? null, connections };
}

function readApproval(value: unknown): ApprovalRecord | null {
  if (!isObject(value) || !isNonEmptyString(value.id) || !optional(value.kind, isString)) return null;
  return value as unknown as ApprovalRecord;
}

function readRuntimeOption(value: unknown): RuntimeOption | null {
  if (!isObject(value) || !isString(value.id) || !isBoolean(value.available)) return null;
  return value as unknown as RuntimeOption;
}

function isInheritance(value: unknown): value is Inheritance {
  return isObject(value) && optional(value.state, isString);
}

// Optional lists: absent stays absent, present must be valid throughout.
function readOptionalList<T>(record: JsonObject, key: string, read: (entry: unknown) => T | null): { ok: boolean; list?: T[] } {
  if (record[key] === undefined) return { ok: true };
  const list = readList(record[key], read);
  return list === null ? { ok: false } : { ok: true, list };
}

export function readWorkspaceView(value: unknown): WorkspaceView | null {
  if (!isObject(value)) return null;
  const v: JsonObject = value;
  const headerOk =
    isBoolean(v.syntheticOnly) &&
    optional(v.executionMode, isString) &&
    isWorkspaceId(v.workspaceId) &&
    isNonEmptyString(v.resourceGeneration) &&
    isAgentId(v.selectedAgentId) &&
    nullable(v.inheritance, isInheritance);
  if (!headerOk) return null;

  const agents = readList(v.agents, readAgentRecord);
  const conversation = readConversation(v.conversation);
  if (agents === null || conversation === null) return null;

  const view: Record<string, unknown> = { ...v, agents, conversation };
  if (v.connections !== undefined) {
    const connections = readConnectionsRecord(v.connections);
    if (connections === null) return null;
    view.connections = connections;
  }
  const lists = [
    ["approvals", readOptionalList(v, "approvals", readApproval)],
    ["runtimeOptions", readOptionalList(v, "runtimeOptions", readRuntimeOption)],
  ] as const;
  for (const [key, outcome] of lists) {
    if (!outcome.ok) return null;
    if (outcome.list) view[key] = outcome.list;
  }
  return view as unknown as WorkspaceView;
}
