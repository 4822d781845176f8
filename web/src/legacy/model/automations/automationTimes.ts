// Times as the engine writes them (seconds, milliseconds or texts) and the
// labels and durations the board shows for them.

import type { AutomationCopy } from "./automationCopy";

// Below this a number is a count of seconds, above it of milliseconds.
const SECONDS_LIMIT = 10_000_000_000;
// A text reads as a time only in a date-and-time form: the browser's loose
// parser would otherwise take cron fields such as "0 7 1 * *" for a date.
const DATE_TEXT = /^\d{4}-\d{2}-\d{2}(?:[T ]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?)?(?:Z|[+-]\d{2}:?\d{2})?$|\b\d{4}\b.*\d{1,2}:\d{2}/;

/** Milliseconds since the epoch, or null when the value is no time. */
export function acceptedTime(value: unknown): number | null {
  if (typeof value === "number") {
    if (!Number.isFinite(value)) return null;
    return value < SECONDS_LIMIT ? value * 1000 : value;
  }
  if (typeof value !== "string" || value.trim() === "" || !DATE_TEXT.test(value.trim())) return null;
  const parsed = Date.parse(value.trim());
  return Number.isFinite(parsed) ? parsed : null;
}

// Building a formatter costs far more than using one; boards format thousands of times.
const formatters = new Map<string, Intl.DateTimeFormat>();
function dateFormat(locale: string, withDate: boolean): Intl.DateTimeFormat {
  const key = `${locale}\n${withDate}`;
  let format = formatters.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, withDate ? { month: "short", day: "numeric", hour: "2-digit", minute: "2-digit" } : { hour: "2-digit", minute: "2-digit" });
    formatters.set(key, format);
  }
  return format;
}
const relativeFormatters = new Map<string, Intl.RelativeTimeFormat>();
function relativeFormat(locale: string): Intl.RelativeTimeFormat {
  let format = relativeFormatters.get(locale);
  if (!format) {
    format = new Intl.RelativeTimeFormat(locale, { numeric: "auto" });
    relativeFormatters.set(locale, format);
  }
  return format;
}

function startOfDay(ms: number): number {
  const day = new Date(ms);
  day.setHours(0, 0, 0, 0);
  return day.getTime();
}

/** Today or tomorrow with the time of day, else month, day and time. */
export function timeLabel(value: unknown, copy: AutomationCopy, locale: string, now = Date.now()): string {
  const time = acceptedTime(value);
  if (time === null) return typeof value === "string" && value !== "" ? value : copy.unknown;
  const clock = dateFormat(locale, false).format(time);
  const days = Math.round((startOfDay(time) - startOfDay(now)) / 86_400_000);
  if (days === 0) return `${copy.today} ${clock}`;
  if (days === 1) return `${copy.tomorrow} ${clock}`;
  return dateFormat(locale, true).format(time);
}

/** "3 minutes ago", "yesterday", "in 2 hours" in the locale's words. */
export function relativeTime(value: unknown, locale: string, now = Date.now()): string {
  const time = acceptedTime(value);
  if (time === null) return "";
  const difference = time - now;
  const format = relativeFormat(locale);
  const size = Math.abs(difference);
  if (size < 60_000) return format.format(Math.round(difference / 1000), "second");
  if (size < 3_600_000) return format.format(Math.round(difference / 60_000), "minute");
  if (size < 86_400_000) return format.format(Math.round(difference / 3_600_000), "hour");
  return format.format(Math.round(difference / 86_400_000), "day");
}

export function durationText(ms: unknown): string {
  if (typeof ms !== "number" || !Number.isFinite(ms) || ms < 0) return "";
  if (ms < 1000) return `${Math.round(ms)}ms`;
  if (ms < 60_000) return ms < 10_000 ? `${(ms / 1000).toFixed(1)}s` : `${Math.round(ms / 1000)}s`;
  let minutes = Math.floor(ms / 60_000);
  let seconds = Math.round((ms - minutes * 60_000) / 1000);
  // 59.6 remaining seconds round up into the next minute, never to "60s".
  if (seconds === 60) [minutes, seconds] = [minutes + 1, 0];
  return seconds === 0 ? `${minutes}m` : `${minutes}m ${seconds}s`;
}
