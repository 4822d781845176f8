// Archiving a colleague: the work it still has, and what archiving did.

import { isCount, isIntegerIn, isObject, isString } from "../../lib/json";

export interface ArchiveRun {
  readonly runId: string;
  readonly taskId: string;
  readonly title: string;
  readonly kind: "chat" | "group";
  readonly state: "running" | "draining";
}

export interface ArchiveStatus {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly agentId: string;
  readonly configRevision: string | number;
  readonly agentEpoch: number;
  readonly scheduledTasks: number;
  readonly runs: readonly ArchiveRun[];
}

export interface ArchiveScope {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly agentId: string;
  readonly configRevision: string | number;
  readonly agentEpoch: number;
}

function isRun(value: unknown): value is ArchiveRun {
  return (
    isObject(value) &&
    isString(value.runId) &&
    value.runId !== "" &&
    value.runId.length <= 200 &&
    isString(value.taskId) &&
    value.taskId.length <= 200 &&
    isString(value.title) &&
    value.title.length <= 160 &&
    (value.kind === "chat" || value.kind === "group") &&
    (value.state === "running" || value.state === "draining")
  );
}

export function readArchiveStatus(value: unknown, scope: ArchiveScope): ArchiveStatus | null {
  if (!isObject(value)) return null;
  const runs = value.runs;
  const valid =
    value.workspaceId === scope.workspaceId &&
    value.resourceGeneration === scope.resourceGeneration &&
    value.agentId === scope.agentId &&
    value.configRevision === scope.configRevision &&
    value.agentEpoch === scope.agentEpoch &&
    isIntegerIn(value.scheduledTasks, 0, 4096) &&
    Array.isArray(runs) &&
    runs.length <= 1024 &&
    runs.every(isRun) &&
    new Set(runs.map((run: ArchiveRun) => run.runId)).size === runs.length;
  return valid ? (value as unknown as ArchiveStatus) : null;
}

export interface ArchiveResult {
  readonly agent: Readonly<Record<string, unknown>>;
  readonly pausedSchedules: number;
  readonly stoppedTasks?: number;
}

// The agent epoch moves on by exactly one: anything else is some other change.
export function readArchiveResult(
  value: unknown,
  agent: { readonly agentId: string; readonly configRevision: string | number; readonly agentEpoch: number },
  archived: boolean,
): ArchiveResult | null {
  if (!isObject(value) || !isObject(value.agent)) return null;
  const next = value.agent;
  const valid =
    next.agentId === agent.agentId &&
    next.kind === "colleague" &&
    next.state === (archived ? "archived" : "active") &&
    next.configRevision === agent.configRevision &&
    next.agentEpoch === agent.agentEpoch + 1 &&
    isCount(value.pausedSchedules) &&
    (value.stoppedTasks === undefined || isIntegerIn(value.stoppedTasks, 0, 1024));
  return valid ? (value as unknown as ArchiveResult) : null;
}
