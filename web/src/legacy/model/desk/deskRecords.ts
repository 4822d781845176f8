// The desk's answers, read defensively: a malformed entry is dropped, a
// missing member reads as empty, and numbers that are not finite read as 0.

import { isObject, type JsonObject } from "../../../lib/json";

export const DESK_STATES = ["open", "claimed", "blocked", "waiting_user", "waiting_release", "waiting_verification", "review", "done", "cancelled"] as const;
export type DeskState = (typeof DESK_STATES)[number];

export interface OrganizationRecord {
  readonly id: string;
  readonly label: string;
  readonly gatewayUrl: string;
  readonly enrolledAt: string;
  readonly accessState: string;
  readonly active: boolean;
  readonly spaceId: string;
  readonly tenantId: string;
}

export interface OrganizationList {
  readonly connections: readonly OrganizationRecord[];
  readonly switchLocked: boolean;
}

export interface DeskConnection {
  readonly profileId: string;
  readonly bindingRevision: string;
  readonly configured: boolean;
  readonly needsRebind: boolean;
  readonly host: string;
  readonly agentId: string;
}

export interface DeskConnectionList {
  readonly connections: readonly DeskConnection[];
  readonly legacyUnbound: boolean;
}

export interface DeskActor {
  readonly id: string;
  readonly name: string;
  readonly client: string;
  readonly role: string;
}

export interface DeskTask {
  readonly id: string;
  readonly title: string;
  readonly excerpt: string;
  readonly body: string;
  readonly kind: string;
  readonly state: string;
  readonly risk: string;
  readonly ackedBy: string;
  readonly priority: string;
  readonly severity: string;
  readonly createdBy: string;
  readonly claimedBy: string;
  readonly claimedSessionId: string;
  readonly claimExpiresAt: number;
  // Whatever the engine fences claims with; handed back as it came.
  readonly claimFence?: string | number;
  readonly releaseVersion: string;
  readonly verificationSteps: string;
  readonly sourceCount: number;
  readonly occurrenceCount: number;
  readonly slaDueAt: number;
  readonly updatedAt: number;
}

export interface DeskSnapshot {
  readonly profileId: string;
  readonly fetchedAt: number;
  readonly truncated: boolean;
  readonly me: DeskActor | null;
  readonly tasks: readonly DeskTask[];
  readonly agents: readonly { readonly revoked: boolean }[];
  readonly events: readonly unknown[];
  readonly circles: readonly unknown[];
}

export interface DeskEvent {
  readonly id: string;
  readonly action: string;
  readonly actor: string;
  readonly detail: string;
  readonly at: number;
}

export interface DeskComment {
  readonly id: string;
  readonly actor: string;
  readonly body: string;
  readonly at: number;
}

export interface DeskSource {
  readonly id: string;
  readonly sourceKind: string;
  readonly reporterRef: string;
  readonly sourceMessageId: string;
}

export interface DeskDiff {
  readonly id: string;
  readonly worktreeLabel: string;
  readonly headRef: string;
  readonly state: string;
}

export interface DeskTaskDetails {
  readonly profileId: string;
  readonly task: DeskTask;
  readonly events: readonly DeskEvent[];
  readonly comments: readonly DeskComment[];
  readonly sources: readonly DeskSource[];
  readonly diffs: readonly DeskDiff[];
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const count = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const list = (record: JsonObject, key: string): unknown[] => (Array.isArray(record[key]) ? (record[key] as unknown[]) : []);
const identified = (value: unknown): value is JsonObject & { id: string } => isObject(value) && typeof value.id === "string" && value.id !== "";

export function readOrganizationList(answer: unknown): OrganizationList | null {
  if (!isObject(answer)) return null;
  const connections = list(answer, "connections")
    .filter(identified)
    .map((entry) => ({
      id: entry.id,
      label: text(entry.label),
      gatewayUrl: text(entry.gatewayUrl),
      enrolledAt: text(entry.enrolledAt),
      accessState: text(entry.accessState),
      active: entry.active === true,
      spaceId: text(entry.spaceId),
      tenantId: text(entry.tenantId),
    }));
  return { connections, switchLocked: answer.switchLocked === true };
}

export function readDeskConnections(answer: unknown): DeskConnectionList | null {
  if (!isObject(answer)) return null;
  const connections = list(answer, "connections")
    .filter((entry): entry is JsonObject => isObject(entry) && typeof entry.profileId === "string" && entry.profileId !== "")
    .map((entry) => ({
      profileId: entry.profileId as string,
      bindingRevision: text(entry.bindingRevision),
      configured: entry.configured === true,
      needsRebind: entry.needsRebind === true,
      host: text(entry.host),
      agentId: text(entry.agentId),
    }));
  return { connections, legacyUnbound: answer.legacyUnbound === true };
}

function readActor(value: unknown): DeskActor | null {
  if (!identified(value)) return null;
  return { id: value.id, name: text(value.name), client: text(value.client), role: text(value.role) };
}

export function readDeskTask(value: unknown): DeskTask | null {
  if (!identified(value)) return null;
  const fence = value.claimFence;
  return {
    id: value.id,
    title: text(value.title),
    excerpt: text(value.excerpt),
    body: text(value.body),
    kind: text(value.kind),
    state: text(value.state),
    risk: text(value.risk),
    ackedBy: text(value.ackedBy),
    priority: text(value.priority),
    severity: text(value.severity),
    createdBy: text(value.createdBy),
    claimedBy: text(value.claimedBy),
    claimedSessionId: text(value.claimedSessionId),
    claimExpiresAt: count(value.claimExpiresAt),
    ...(typeof fence === "string" || (typeof fence === "number" && Number.isFinite(fence)) ? { claimFence: fence } : {}),
    releaseVersion: text(value.releaseVersion),
    verificationSteps: text(value.verificationSteps),
    sourceCount: count(value.sourceCount),
    occurrenceCount: count(value.occurrenceCount),
    slaDueAt: count(value.slaDueAt),
    updatedAt: count(value.updatedAt),
  };
}

export function readDeskSnapshot(answer: unknown): DeskSnapshot | null {
  if (!isObject(answer)) return null;
  return {
    profileId: text(answer.profileId),
    fetchedAt: count(answer.fetchedAt),
    truncated: answer.truncated === true,
    me: readActor(answer.me),
    tasks: list(answer, "tasks").map(readDeskTask).filter((task): task is DeskTask => task !== null),
    agents: list(answer, "agents").filter(isObject).map((agent) => ({ revoked: agent.revoked === true })),
    events: list(answer, "events"),
    circles: list(answer, "circles"),
  };
}

export function readDeskTaskDetails(answer: unknown): DeskTaskDetails | null {
  if (!isObject(answer)) return null;
  const task = readDeskTask(answer.task);
  if (!task) return null;
  return {
    profileId: text(answer.profileId),
    task,
    events: list(answer, "events")
      .filter(identified)
      .map((entry) => ({ id: entry.id, action: text(entry.action), actor: text(entry.actor), detail: text(entry.detail), at: count(entry.at) })),
    comments: list(answer, "comments")
      .filter(identified)
      .map((entry) => ({ id: entry.id, actor: text(entry.actor), body: text(entry.body), at: count(entry.at) })),
    sources: list(answer, "sources")
      .filter(identified)
      .map((entry) => ({ id: entry.id, sourceKind: text(entry.sourceKind), reporterRef: text(entry.reporterRef), sourceMessageId: text(entry.sourceMessageId) })),
    diffs: list(answer, "diffs")
      .filter(identified)
      .map((entry) => ({ id: entry.id, worktreeLabel: text(entry.worktreeLabel), headRef: text(entry.headRef), state: text(entry.state) })),
  };
}
