// What of a user message the user typed: the system puts context blocks in
// front of it and may send reminder-only messages, neither of which is shown.

const INJECTED_MARKERS: readonly string[] = [
  "[TAVO_DESKTOP_ACTIVE_WORK_OBJECT",
  "[Sent while you were working on the above — TRIAGE before continuing:",
];
const BLOCK_END = "]\n\n";
const MAX_STRIPPED_BLOCKS = 4;
const REMINDER_ONLY = /^\s*<(system-reminder)>[\s\S]*<\/\1>\s*$/;

export function isReminderOnly(value: unknown): boolean {
  return typeof value === "string" && REMINDER_ONLY.test(value);
}

export function visibleMessageText(value: unknown): string {
  if (typeof value !== "string" || isReminderOnly(value)) return "";
  let text = value;
  for (let count = 0; count < MAX_STRIPPED_BLOCKS; count += 1) {
    if (!INJECTED_MARKERS.some((marker) => text.startsWith(marker))) break;
    const end = text.indexOf(BLOCK_END);
    if (end < 0) return "";
    text = text.slice(end + BLOCK_END.length);
  }
  return text;
}

export function visibleTextOr(value: unknown, fallback: string): string {
  return visibleMessageText(value).trim() || fallback;
}
