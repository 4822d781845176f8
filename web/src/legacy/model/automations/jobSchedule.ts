// How a job's schedule reads: its expression in whichever form the engine
// wrote it, and the short label the board shows.

import type { AutomationCopy } from "./automationCopy";
import type { AutomationJob } from "./automationRecords";
import { acceptedTime, timeLabel } from "./automationTimes";

const DAY_MINUTES = 1_440;
const EVERY = /^every\s+(\d+(?:\.\d+)?)\s*([mhd])$/i;
const DIGITS = /^\d+$/;

const scheduleObject = (job: AutomationJob) => (typeof job.schedule === "object" && job.schedule !== null ? job.schedule : undefined);
const nonEmpty = (value: unknown): value is string => typeof value === "string" && value !== "";

export function jobScheduleExpression(job: AutomationJob): string {
  if (nonEmpty(job.scheduleSpec)) return job.scheduleSpec;
  if (nonEmpty(job.schedule)) return job.schedule;
  const schedule = scheduleObject(job);
  if (!schedule) return "";
  if (nonEmpty(schedule.expression)) return schedule.expression;
  if (nonEmpty(schedule.cron)) return schedule.cron;
  if (schedule.runAt !== undefined && schedule.runAt !== null && schedule.runAt !== "") return String(schedule.runAt);
  if (typeof schedule.everyMs === "number" && Number.isFinite(schedule.everyMs) && schedule.everyMs > 0) {
    const minutes = schedule.everyMs / 60_000;
    if (Number.isInteger(minutes / DAY_MINUTES)) return `every ${minutes / DAY_MINUTES}d`;
    if (Number.isInteger(minutes / 60)) return `every ${minutes / 60}h`;
    return `every ${Math.max(1, Math.round(minutes))}m`;
  }
  return "";
}

// "cron: `0 9 * * *`" and "`0 9 * * *`" are the bare five fields.
function cronFields(expression: string): string[] {
  const bare = expression.replace(/^cron:?\s*/i, "").trim().replace(/^`(.*)`$/, "$1");
  return bare.trim().split(/\s+/);
}

function cadenceLabel(expression: string, copy: AutomationCopy): string | null {
  const fields = cronFields(expression);
  if (fields.length !== 5) return null;
  const [minute, hour, dayOfMonth, month, weekday] = fields as [string, string, string, string, string];
  if (!DIGITS.test(minute) || !DIGITS.test(hour)) return null;
  // A monthly or yearly schedule is neither daily nor weekly: it shows as written.
  if (dayOfMonth !== "*" || month !== "*") return null;
  const clock = `${hour.padStart(2, "0")}:${minute.padStart(2, "0")}`;
  return `${weekday === "*" ? copy.cadenceDaily : copy.cadenceWeekly} ${clock}`;
}

export function jobScheduleLabel(job: AutomationJob, copy: AutomationCopy, locale: string, now = Date.now()): string {
  if (nonEmpty(job.scheduleLabel)) return job.scheduleLabel;
  const schedule = scheduleObject(job);
  if (nonEmpty(schedule?.label)) return schedule.label;
  if (nonEmpty(job.schedule) && nonEmpty(job.scheduleSpec)) return job.schedule;
  const expression = jobScheduleExpression(job).trim();
  if (expression === "") return copy.noNextRun;
  const every = EVERY.exec(expression);
  if (every) {
    const unit = { m: copy.minutes, h: copy.hours, d: copy.days }[every[2]!.toLowerCase() as "m" | "h" | "d"];
    return `${copy.every} ${every[1]} ${unit}`;
  }
  const cadence = cadenceLabel(expression, copy);
  if (cadence) return cadence;
  if (acceptedTime(expression) !== null) return `${copy.cadenceOnce} · ${timeLabel(expression, copy, locale, now)}`;
  return expression;
}

/** A one-time schedule: its kind says so, or its expression is a time. */
export function isOneTime(job: AutomationJob): boolean {
  return scheduleObject(job)?.kind === "once" || acceptedTime(jobScheduleExpression(job)) !== null;
}

/** The next run as written: `nextRunAt`, else the first of `nextRuns`. */
export function nextRunOf(job: AutomationJob): unknown {
  if (job.nextRunAt !== undefined && job.nextRunAt !== null && job.nextRunAt !== "") return job.nextRunAt;
  const first = Array.isArray(job.nextRuns) ? job.nextRuns[0] : undefined;
  return first === "" || first === null ? undefined : first;
}

export function nextRunText(job: AutomationJob, copy: AutomationCopy, locale: string, now = Date.now()): string {
  const next = nextRunOf(job);
  if (next !== undefined) return timeLabel(next, copy, locale, now);
  return job.nextRunDeferred ? copy.nextRunDeferred : copy.noNextRun;
}
