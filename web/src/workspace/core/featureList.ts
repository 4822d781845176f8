// The Workspace's feature list, the answer of "workspace.features.list" and
// of every write to it: skills, schedules and the scheduler's run state. One
// rule for every reader: an entry that does not fit is left out, the rest of
// the list stands; a list without a revision is refused whole.

import { isCount, isObject, isString } from "../../lib/json";

/** When a schedule runs: the forms the picker knows, or any other kept as it came. */
export type ScheduleRule =
  | { readonly kind: "once"; readonly runAt: number; readonly display?: string }
  | { readonly kind: "every"; readonly everyMs: number; readonly display?: string }
  | { readonly kind: "cron"; readonly expr: string }
  | { readonly kind?: string; readonly [field: string]: unknown };

export interface ScheduleRecord {
  readonly id: string;
  readonly name: string;
  readonly schedule: ScheduleRule;
  readonly tz: string;
  readonly task: string;
  // "" for a schedule of the older scheduler, which has no owner.
  readonly agentId: string;
  readonly enabled: boolean;
  readonly source: string;
  readonly anchor?: { readonly conversationId: string; readonly messageId: string };
}

export interface SkillRecord {
  readonly id: string;
  readonly description: string;
  readonly source: string;
  readonly version: string;
  readonly availableVersion: string;
  readonly enabled: boolean;
  readonly locked: boolean;
}

export interface RunState {
  readonly lastRun?: { readonly state: string; readonly reason?: string; readonly occurredAt?: string };
  readonly nextRunAt?: string | number | null;
  readonly awaitingHandoff?: boolean;
}

export interface FeatureList {
  readonly revision: number;
  readonly skills: readonly SkillRecord[];
  readonly schedules: readonly ScheduleRecord[];
  // Run state per schedule id.
  readonly runs: Readonly<Record<string, RunState>>;
  // The scheduler's next run per schedule id, as its entries list them.
  readonly nextRuns: ReadonlyMap<string, string>;
}

/** The answer of "workspace.skill.read". */
export interface SkillText {
  readonly id: string;
  readonly content: string;
}

const text = (value: unknown) => (isString(value) ? value : "");

function readSkill(value: unknown): SkillRecord | null {
  if (!isObject(value) || !isString(value.id)) return null;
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

function readSchedule(value: unknown): ScheduleRecord | null {
  if (!isObject(value) || !isString(value.id) || !isObject(value.schedule)) return null;
  const anchor = value.anchor;
  const anchored = isObject(anchor) && isString(anchor.conversationId) && isString(anchor.messageId);
  return {
    id: value.id,
    name: text(value.name),
    schedule: value.schedule as ScheduleRule,
    tz: text(value.tz),
    task: text(value.task),
    agentId: text(value.agentId),
    enabled: value.enabled === true,
    source: text(value.source),
    ...(anchored ? { anchor: { conversationId: anchor.conversationId as string, messageId: anchor.messageId as string } } : {}),
  };
}

function readRuns(scheduler: unknown): Record<string, RunState> {
  const runs: Record<string, RunState> = {};
  if (!isObject(scheduler) || !isObject(scheduler.schedules)) return runs;
  for (const [id, state] of Object.entries(scheduler.schedules)) {
    if (!isObject(state)) continue;
    const last = state.lastRun;
    runs[id] = {
      ...(isObject(last) && isString(last.state) ? { lastRun: { state: last.state, reason: text(last.reason), occurredAt: text(last.occurredAt) } } : {}),
      nextRunAt: isString(state.nextRunAt) || typeof state.nextRunAt === "number" ? state.nextRunAt : null,
      awaitingHandoff: state.awaitingHandoff === true,
    };
  }
  return runs;
}

function readNextRuns(scheduler: unknown): Map<string, string> {
  const nextRuns = new Map<string, string>();
  if (!isObject(scheduler) || !Array.isArray(scheduler.entries)) return nextRuns;
  for (const entry of scheduler.entries) if (isObject(entry) && isString(entry.id) && isString(entry.nextRunAt)) nextRuns.set(entry.id, entry.nextRunAt);
  return nextRuns;
}

function fitting<T>(entries: unknown, read: (entry: unknown) => T | null): T[] {
  return (Array.isArray(entries) ? entries : []).map(read).filter((entry): entry is T => entry !== null);
}

export function readFeatureList(value: unknown): FeatureList | null {
  if (!isObject(value) || !isCount(value.revision)) return null;
  return {
    revision: value.revision,
    skills: fitting(value.skills, readSkill),
    schedules: fitting(value.schedules, readSchedule),
    runs: readRuns(value.scheduler),
    nextRuns: readNextRuns(value.scheduler),
  };
}

export function readSkillText(value: unknown): SkillText | null {
  return isObject(value) && isString(value.id) && isString(value.content) ? { id: value.id, content: value.content } : null;
}

export const isScheduleRunning = (list: FeatureList) => Object.values(list.runs).some((run) => run.lastRun?.state === "running");

// The cron text and the display form of a rule, "" where it has none.
export const ruleExpr = (rule: ScheduleRule): string => text((rule as Record<string, unknown>).expr);
export const ruleDisplay = (rule: ScheduleRule): string => text((rule as Record<string, unknown>).display);
