// The workspace's features record (schedules, skills and the scheduler's run
// state) as the Core answers it; entries that do not fit are left out.

import { isObject } from "../../../../lib/json";
import type { ScheduleRecord } from "../schedules/scheduleTime";

export interface SkillEntry {
  readonly id: string;
  readonly description: string;
  readonly source: string;
  readonly version: string;
  readonly availableVersion: string;
  readonly enabled: boolean;
  readonly locked: boolean;
}

export interface ScheduleEntry {
  readonly id: string;
  readonly name: string;
  readonly schedule: ScheduleRecord;
  readonly tz: string;
  readonly task: string;
  readonly agentId: string;
  readonly enabled: boolean;
  readonly source: string;
  readonly anchor?: { readonly conversationId: string; readonly messageId: string };
}

export interface RunState {
  readonly lastRun?: { readonly state: string; readonly reason?: string; readonly occurredAt?: string };
  readonly nextRunAt?: string | number | null;
  readonly awaitingHandoff?: boolean;
}

export interface FeaturesRecord {
  readonly revision: number;
  readonly skills: readonly SkillEntry[];
  readonly schedules: readonly ScheduleEntry[];
  readonly runs: Readonly<Record<string, RunState>>;
}

const text = (value: unknown) => (typeof value === "string" ? value : "");

function readSkill(value: unknown): SkillEntry | null {
  if (!isObject(value) || typeof value.id !== "string") return null;
  return {
    id: value.id,
    description: text(value.description),
    source: text(value.source),
    version: text(value.version),
    availableVersion: text(value.availableVersion),
    enabled: value.enabled === true,
    locked: value.locked === true,
  };
}

function readSchedule(value: unknown): ScheduleEntry | null {
  if (!isObject(value) || typeof value.id !== "string" || !isObject(value.schedule)) return null;
  const anchor = value.anchor;
  const anchored = isObject(anchor) && typeof anchor.conversationId === "string" && typeof anchor.messageId === "string";
  return {
    id: value.id,
    name: text(value.name),
    schedule: value.schedule as ScheduleRecord,
    tz: text(value.tz),
    task: text(value.task),
    agentId: text(value.agentId),
    enabled: value.enabled === true,
    source: text(value.source),
    ...(anchored ? { anchor: { conversationId: anchor.conversationId as string, messageId: anchor.messageId as string } } : {}),
  };
}

function readRuns(value: unknown): Record<string, RunState> {
  const runs: Record<string, RunState> = {};
  if (!isObject(value) || !isObject(value.schedules)) return runs;
  for (const [id, state] of Object.entries(value.schedules)) {
    if (!isObject(state)) continue;
    const last = state.lastRun;
    runs[id] = {
      ...(isObject(last) && typeof last.state === "string"
        ? { lastRun: { state: last.state, reason: text(last.reason), occurredAt: text(last.occurredAt) } }
        : {}),
      nextRunAt: typeof state.nextRunAt === "string" || typeof state.nextRunAt === "number" ? state.nextRunAt : null,
      awaitingHandoff: state.awaitingHandoff === true,
    };
  }
  return runs;
}

export function readFeatures(value: unknown): FeaturesRecord | null {
  if (!isObject(value) || !Number.isSafeInteger(value.revision)) return null;
  const list = <T,>(entries: unknown, read: (entry: unknown) => T | null) =>
    (Array.isArray(entries) ? entries : []).map(read).filter((entry): entry is T => entry !== null);
  return {
    revision: value.revision as number,
    skills: list(value.skills, readSkill),
    schedules: list(value.schedules, readSchedule),
    runs: readRuns(value.scheduler),
  };
}

export const isRunning = (record: FeaturesRecord) => Object.values(record.runs).some((run) => run.lastRun?.state === "running");
