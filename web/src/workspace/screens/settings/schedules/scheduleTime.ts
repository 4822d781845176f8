// Turns the picker's local date, time, weekdays or interval in a chosen zone
// into the Core's schedule record and back. Records the picker cannot show
// stay "unsupported" with the original kept, so saving never rewrites them.

import type { ScheduleRule } from "../../../core/featureList";

export type PickerMode = "once" | "daily" | "weekly" | "interval" | "unsupported";

export interface PickerValue {
  readonly mode: PickerMode;
  readonly date: string;
  readonly time: string;
  readonly weekdays: readonly number[];
  readonly interval: string;
  readonly intervalUnit: "minutes" | "hours";
  readonly tz: string;
  readonly original?: ScheduleRule;
}

export type ScheduleError =
  | "invalid_timezone"
  | "invalid_date"
  | "nonexistent_time"
  | "ambiguous_time"
  | "past_time"
  | "invalid_interval"
  | "invalid_time"
  | "invalid_weekdays"
  | "unsupported_schedule";

export type ScheduleResult = { readonly ok: true; readonly schedule: ScheduleRule } | { readonly ok: false; readonly error: ScheduleError };

const HOUR_MS = 3_600_000;
const MINUTE_MS = 60_000;
export const MIN_INTERVAL_MS = 15 * MINUTE_MS;
const MAX_INTERVAL_MS = 365 * 24 * HOUR_MS;
const CRON_PATTERN = /^(\d{1,2}) (\d{1,2}) \* \* (\*|[0-6](?:,[0-6])*)$/;

const formatters = new Map<string, Intl.DateTimeFormat>();

function formatter(tz: string): Intl.DateTimeFormat {
  let format = formatters.get(tz);
  if (!format) {
    format = new Intl.DateTimeFormat("en-US", {
      timeZone: tz,
      hourCycle: "h23",
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
    });
    formatters.set(tz, format);
  }
  return format;
}

export function isKnownZone(tz: string): boolean {
  if (!tz.trim()) return false;
  try {
    formatter(tz);
    return true;
  } catch {
    return false;
  }
}

export function systemZone(): string {
  return Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
}

// The date ("YYYY-MM-DD") and time ("HH:MM") that a clock in the zone shows.
export function localTimeIn(instant: number, tz: string): { date: string; time: string } {
  const parts: Record<string, string> = {};
  for (const part of formatter(tz).formatToParts(new Date(instant))) parts[part.type] = part.value;
  return { date: `${parts.year}-${parts.month}-${parts.day}`, time: `${parts.hour}:${parts.minute}` };
}

export function defaultPicker(tz: string = systemZone(), now: number = Date.now()): PickerValue {
  const local = localTimeIn(now + HOUR_MS, tz);
  return { mode: "once", date: local.date, time: local.time, weekdays: [1], interval: "15", intervalUnit: "minutes", tz };
}

const pad = (value: number) => String(value).padStart(2, "0");

export function pickerFromSchedule(schedule: ScheduleRule | undefined, tz: string | undefined, now: number = Date.now()): PickerValue {
  const zone = tz && isKnownZone(tz) ? tz : systemZone();
  const base = defaultPicker(zone, now);
  const record = (schedule ?? {}) as Record<string, unknown>;
  if (record.kind === "once" && typeof record.runAt === "number" && Number.isFinite(record.runAt)) {
    return { ...base, mode: "once", ...localTimeIn(record.runAt, zone) };
  }
  if (record.kind === "every" && Number.isSafeInteger(record.everyMs) && (record.everyMs as number) >= MIN_INTERVAL_MS) {
    const every = record.everyMs as number;
    if (every % HOUR_MS === 0) return { ...base, mode: "interval", interval: String(every / HOUR_MS), intervalUnit: "hours" };
    if (every % MINUTE_MS === 0) return { ...base, mode: "interval", interval: String(every / MINUTE_MS), intervalUnit: "minutes" };
  }
  if (record.kind === "cron" && typeof record.expr === "string") {
    const match = CRON_PATTERN.exec(record.expr);
    if (match && Number(match[1]) < 60 && Number(match[2]) < 24) {
      const time = `${pad(Number(match[2]))}:${pad(Number(match[1]))}`;
      const dayList = match[3] ?? "*";
      if (dayList === "*") return { ...base, mode: "daily", time };
      const days = dayList.split(",").map(Number);
      if (new Set(days).size === days.length) return { ...base, mode: "weekly", time, weekdays: days };
    }
  }
  return { ...base, mode: "unsupported", original: schedule ?? {} };
}

function clockTime(time: string): { hour: number; minute: number } | null {
  if (!/^\d\d:\d\d$/.test(time)) return null;
  const hour = Number(time.slice(0, 2));
  const minute = Number(time.slice(3));
  return hour <= 23 && minute <= 59 ? { hour, minute } : null;
}

// The one instant whose clock in the zone shows the wanted date and time.
// Offsets are tried on quarter hours first (every zone in use today), then
// on every minute for historic offsets.
function onceInstant(date: string, time: string, tz: string): number | ScheduleError {
  const clock = clockTime(time);
  if (!/^\d{4}-\d\d-\d\d$/.test(date) || !clock) return "invalid_date";
  const [year = 0, month = 0, day = 0] = date.split("-").map(Number);
  const utc = Date.UTC(year, month - 1, day, clock.hour, clock.minute);
  const check = new Date(utc);
  if (check.getUTCFullYear() !== year || check.getUTCMonth() !== month - 1 || check.getUTCDate() !== day) return "invalid_date";
  const matches = (step: number) => {
    const found: number[] = [];
    for (let offset = -840; offset <= 840; offset += step) {
      const instant = utc - offset * MINUTE_MS;
      const local = localTimeIn(instant, tz);
      if (local.date === date && local.time === time) found.push(instant);
    }
    return found;
  };
  let found = matches(15);
  if (found.length === 0) found = matches(1);
  if (found.length === 0) return "nonexistent_time";
  if (found.length > 1) return "ambiguous_time";
  return found[0]!;
}

export function scheduleFromPicker(picker: PickerValue, now: number = Date.now()): ScheduleResult {
  const fail = (error: ScheduleError): ScheduleResult => ({ ok: false, error });
  if (!isKnownZone(picker.tz)) return fail("invalid_timezone");
  switch (picker.mode) {
    case "once": {
      const instant = onceInstant(picker.date, picker.time, picker.tz);
      if (typeof instant !== "number") return fail(instant);
      if (instant <= now) return fail("past_time");
      return { ok: true, schedule: { kind: "once", runAt: instant, display: `at ${new Date(instant).toISOString()}` } };
    }
    case "interval": {
      if (!/^[1-9]\d*$/.test(picker.interval)) return fail("invalid_interval");
      const count = Number(picker.interval);
      const everyMs = count * (picker.intervalUnit === "hours" ? HOUR_MS : MINUTE_MS);
      if (!Number.isSafeInteger(everyMs) || everyMs < MIN_INTERVAL_MS || everyMs > MAX_INTERVAL_MS) return fail("invalid_interval");
      return { ok: true, schedule: { kind: "every", everyMs, display: `every:${count}${picker.intervalUnit === "hours" ? "h" : "m"}` } };
    }
    case "daily":
    case "weekly": {
      const clock = clockTime(picker.time);
      if (!clock) return fail("invalid_time");
      let days = "*";
      if (picker.mode === "weekly") {
        const list = picker.weekdays;
        const valid = list.length > 0 && list.every((day) => Number.isInteger(day) && day >= 0 && day <= 6) && new Set(list).size === list.length;
        if (!valid) return fail("invalid_weekdays");
        days = [...list].sort((a, b) => a - b).join(",");
      }
      return { ok: true, schedule: { kind: "cron", expr: `${clock.minute} ${clock.hour} * * ${days}` } };
    }
    default:
      return fail("unsupported_schedule");
  }
}

// What the picker shows of a record it cannot edit.
export function originalText(original: ScheduleRule | undefined): string {
  const record = (original ?? {}) as Record<string, unknown>;
  for (const field of ["expr", "display", "everyMs", "runAt"]) {
    const value = record[field];
    if (typeof value === "string" || typeof value === "number") return String(value);
  }
  return "—";
}
