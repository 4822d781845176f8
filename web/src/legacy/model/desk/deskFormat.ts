// Small derived texts and timings of the desk views.

import type { DeskTask } from "./deskRecords";

const NONE = "—";
const PRODUCT_NAME = "Tavo";
// Timers cannot wait longer than a signed 32-bit count of milliseconds.
export const MAX_TIMER_MS = 2_147_000_000;
const EXPIRY_MARGIN_MS = 50;

// A formatter is costly to make and a board shows a thousand times.
const formatters = new Map<string, Intl.DateTimeFormat>();

function formatterFor(locale: "en" | "zh"): Intl.DateTimeFormat {
  let formatter = formatters.get(locale);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat(locale === "en" ? "en-US" : "zh-CN", { month: "short", day: "numeric", hour: "2-digit", minute: "2-digit" });
    formatters.set(locale, formatter);
  }
  return formatter;
}

/** An epoch time as month, day, hour and minute, or "—". */
export function deskTimeText(value: unknown, locale: "en" | "zh"): string {
  if (typeof value !== "number" || !Number.isFinite(value) || value <= 0) return NONE;
  try {
    return formatterFor(locale).format(value);
  } catch {
    return NONE;
  }
}

/** Two letters for an organization's badge. */
export function organizationInitials(label: string): string {
  const words = label.trim().split(/\s+/u).filter(Boolean);
  if (words.length === 0) return PRODUCT_NAME[0]!;
  const letters = words.length >= 2 ? [...words[0]!][0]! + [...words[words.length - 1]!][0]! : [...words[0]!].slice(0, 2).join("");
  return letters.toUpperCase();
}

/** How long until the view must read the clock again so a lapsing claim shows as expired; null when it need not. */
export function claimRecheckDelay(task: DeskTask | undefined, now: number): number | null {
  if (!task || task.state !== "claimed" || task.claimedSessionId === "" || task.claimExpiresAt <= now) return null;
  return Math.min(task.claimExpiresAt + EXPIRY_MARGIN_MS - now, MAX_TIMER_MS);
}
