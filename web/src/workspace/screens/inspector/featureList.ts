// The Workspace's feature list as the colleague panel reads it: the
// schedules with their owners, and the scheduler's next runs.

import { isBoolean, isCount, isObject, isString } from "../../../lib/json";

export interface ScheduleRecord {
  readonly id: string;
  readonly name: string;
  readonly agentId: string;
  readonly enabled: boolean;
  readonly expr: string;
  readonly display: string;
  readonly tz: string;
  readonly task: string;
}

export interface FeatureList {
  readonly revision: number;
  readonly schedules: readonly ScheduleRecord[];
  readonly nextRuns: ReadonlyMap<string, string>;
}

const text = (value: unknown) => (isString(value) ? value : "");

export function readFeatureList(value: unknown): FeatureList | null {
  if (!isObject(value) || !isCount(value.revision) || !Array.isArray(value.schedules)) return null;
  const schedules: ScheduleRecord[] = [];
  for (const entry of value.schedules) {
    if (!isObject(entry) || !isString(entry.id) || !isString(entry.agentId) || !isBoolean(entry.enabled)) return null;
    const rule = isObject(entry.schedule) ? entry.schedule : {};
    schedules.push({
      id: entry.id,
      name: text(entry.name),
      agentId: entry.agentId,
      enabled: entry.enabled,
      expr: text(rule.expr),
      display: text(rule.display),
      tz: text(entry.tz),
      task: text(entry.task),
    });
  }
  const nextRuns = new Map<string, string>();
  const scheduler = isObject(value.scheduler) ? value.scheduler : {};
  if (Array.isArray(scheduler.entries)) {
    for (const entry of scheduler.entries) if (isObject(entry) && isString(entry.id) && isString(entry.nextRunAt)) nextRuns.set(entry.id, entry.nextRunAt);
  }
  return { revision: value.revision, schedules, nextRuns };
}

export interface ScheduleDraft {
  readonly name: string;
  readonly expr: string;
  readonly tz: string;
  readonly task: string;
}

export const SCHEDULE_NAME_LIMIT = 60;

/** The save request's input: every text trimmed, the owner and enabled state kept. */
export function scheduleInput(schedule: ScheduleRecord, draft: ScheduleDraft, agentId: string) {
  return {
    id: schedule.id,
    name: draft.name.trim(),
    schedule: { kind: "cron", expr: draft.expr.trim() },
    tz: draft.tz.trim(),
    task: draft.task.trim(),
    agentId,
    enabled: schedule.enabled,
  };
}

export function draftReady(draft: ScheduleDraft): boolean {
  return draft.name.trim() !== "" && draft.expr.trim() !== "" && draft.task.trim() !== "";
}
