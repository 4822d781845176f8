// The scheduled-work records as the engine writes them; every field but a
// job's `id` and `name` may be missing, and the board reads them as they are.

import { isObject } from "../../../lib/json";

export interface ScheduleObject {
  readonly kind?: string;
  readonly label?: string;
  readonly expression?: string;
  readonly cron?: string;
  readonly runAt?: unknown;
  readonly everyMs?: number;
}

export interface DeliveryObject {
  readonly kind?: string;
  readonly label?: string;
  readonly state?: string;
  readonly pendingCount?: number;
}

export interface AutomationJob {
  readonly id: string;
  readonly name: string;
  readonly description?: string;
  readonly taskPreview?: string;
  readonly task?: string;
  readonly mode?: string;
  readonly scheduleSpec?: string;
  readonly scheduleLabel?: string;
  readonly schedule?: string | ScheduleObject;
  readonly enabled?: boolean;
  readonly lastStatus?: string;
  readonly runningSince?: unknown;
  readonly lastRunAt?: unknown;
  readonly lastSkippedAt?: unknown;
  readonly nextRunAt?: unknown;
  readonly nextRuns?: readonly unknown[];
  readonly nextRunDeferred?: boolean;
  readonly lastSkipCode?: string;
  readonly lastSkipReason?: string;
  readonly lastError?: string;
  readonly lastDurationMs?: number;
  readonly consecutiveErrors?: number;
  readonly cwd?: string;
  readonly workspaceLabel?: string;
  readonly timezone?: string;
  readonly tz?: string;
  readonly delivery?: DeliveryObject;
  readonly deliver?: string | { readonly type?: string; readonly kind?: string };
  readonly deliverMode?: string;
}

export interface AutomationRun {
  readonly id: string;
  readonly source?: string;
  readonly jobId?: string;
  readonly jobName?: string;
  readonly sourceName?: string;
  readonly title?: string;
  readonly startedAt?: unknown;
  readonly updatedAt?: string;
  readonly finishedAt?: unknown;
  readonly status?: string;
  readonly error?: string;
  readonly summary?: string;
  readonly needsAttention?: boolean;
  readonly unread?: boolean;
  readonly durationMs?: number;
  readonly cwd?: string;
}

export interface SchedulerStatus {
  readonly supported?: boolean;
  readonly installed?: boolean;
  readonly healthy?: boolean;
  readonly status?: string;
  readonly lastTickAt?: unknown;
}

export interface BoardRecords {
  readonly jobs: readonly AutomationJob[];
  readonly sessions: readonly AutomationRun[];
  readonly scheduler?: SchedulerStatus;
}

/** None, an engine that predates scheduled runs, or the engine's answer. */
export type BoardData = null | "old-server" | BoardRecords;

export type AutomationView = "tasks" | "attention" | "paused" | "runs";
export const AUTOMATION_VIEWS: readonly AutomationView[] = ["tasks", "attention", "paused", "runs"];

export function readAutomationView(value: string): AutomationView {
  return (AUTOMATION_VIEWS as readonly string[]).includes(value) ? (value as AutomationView) : "tasks";
}

function listOf<T>(value: unknown, keep: (entry: Record<string, unknown>) => boolean): T[] {
  return Array.isArray(value) ? (value.filter((entry) => isObject(entry) && keep(entry)) as T[]) : [];
}

/** The answer of `automation.list`; null (the method is missing) reads as an engine too old for it. */
export function readBoard(answer: unknown): BoardData {
  if (answer === null) return "old-server";
  const record = isObject(answer) ? answer : {};
  const jobs = listOf<AutomationJob>(record.jobs, (job) => typeof job.id === "string" && typeof job.name === "string");
  const sessions = listOf<AutomationRun>(record.sessions, (run) => typeof run.id === "string" && run.source === "cron");
  const scheduler = isObject(record.scheduler) ? (record.scheduler as SchedulerStatus) : undefined;
  return scheduler ? { jobs, sessions, scheduler } : { jobs, sessions };
}
