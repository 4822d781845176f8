// "Later" on a desktop update: that version stays quiet for a day.

import { readText, writeText, type KeyValueStorage } from "../../engine/storage";

export const SNOOZE_KEY = "tavo.desktopUpdateSnooze";
export const SNOOZE_MS = 86_400_000;

export function snoozeUpdate(storage: KeyValueStorage | null, version: string, now: number): void {
  writeText(storage, SNOOZE_KEY, JSON.stringify({ version, until: now + SNOOZE_MS }));
}

export function isUpdateSnoozed(storage: KeyValueStorage | null, version: string, now: number): boolean {
  let record: unknown;
  try {
    record = JSON.parse(readText(storage, SNOOZE_KEY) ?? "");
  } catch {
    return false;
  }
  if (typeof record !== "object" || record === null) return false;
  const { version: snoozed, until } = record as { version?: unknown; until?: unknown };
  return snoozed === version && typeof until === "number" && until > now;
}
