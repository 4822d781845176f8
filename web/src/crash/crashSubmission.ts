// Turning the pending crash draft into what the user reviews and sends.

import type { DesktopCrashDraft, DesktopCrashSubmission } from "../native/crashCommands";

/** The bundled engine's version, shown in the dialog and sent with the report. */
export const BUNDLED_ENGINE_VERSION = "1.2.0";

/** The longest note, in UTF-16 code units. */
export const NOTE_LIMIT = 1200;

const KIND_LABEL_KEYS: Readonly<Record<string, string>> = {
  unclean_exit: "ws.crash.kind.uncleanExit",
  renderer_exception: "ws.crash.kind.rendererException",
  renderer_unresponsive: "ws.crash.kind.rendererUnresponsive",
};

/** The catalogue key of a kind's label, or null for a kind without one. */
export function crashKindLabelKey(kind: string): string | null {
  return Object.hasOwn(KIND_LABEL_KEYS, kind) ? KIND_LABEL_KEYS[kind]! : null;
}

/**
 * Cuts a note to the limit. A cut never leaves half of a surrogate pair,
 * which the desktop side could not decode and would refuse the whole report.
 */
export function limitNote(text: string): string {
  if (text.length <= NOTE_LIMIT) return text;
  const cut = text.slice(0, NOTE_LIMIT);
  const last = cut.charCodeAt(cut.length - 1);
  return last >= 0xd800 && last <= 0xdbff ? cut.slice(0, -1) : cut;
}

function isValidTime(ms: number): boolean {
  return !Number.isNaN(new Date(ms).getTime());
}

/** The crash time as a local date and time for the language, or "—". */
export function crashTimeText(occurredAtMs: number, language: string): string {
  if (!isValidTime(occurredAtMs)) return "—";
  return new Intl.DateTimeFormat(language, { dateStyle: "medium", timeStyle: "medium" }).format(occurredAtMs);
}

/** The record sent on the user's approval; throws for a crash time that is no valid date. */
export function buildCrashSubmission(draft: DesktopCrashDraft, note: string): DesktopCrashSubmission {
  return {
    reportVersion: draft.reportVersion,
    consentVersion: draft.consentVersion,
    appVersion: draft.appVersion,
    engineVersion: BUNDLED_ENGINE_VERSION,
    platform: draft.platform,
    arch: draft.arch,
    kind: draft.kind,
    occurredAt: new Date(draft.occurredAtMs).toISOString(),
    fingerprint: draft.fingerprint,
    summary: draft.summary,
    userDescription: limitNote(note.trim()),
    context: [...draft.context],
  };
}
