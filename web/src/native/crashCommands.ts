// The pending crash report and its submission.

import {
  isArrayOf,
  isFiniteNumber,
  isNonNegativeInteger,
  isOneOf,
  isRecordOf,
  isString,
  orNull,
} from "./answerShapes";
import { invoke, invokeChecked } from "./bridge";

export type DesktopCrashKind = "unclean_exit" | "renderer_exception" | "renderer_unresponsive";

export interface DesktopCrashDraft {
  readonly reportVersion: number;
  readonly consentVersion: number;
  readonly appVersion: string;
  readonly platform: string;
  readonly arch: string;
  // The native reader keeps any text here; only the three kinds have labels.
  readonly kind: string;
  readonly occurredAtMs: number;
  readonly fingerprint: string;
  readonly summary: string;
  readonly context: readonly string[];
}

export interface DesktopCrashSubmission {
  readonly reportVersion: number;
  readonly consentVersion: number;
  readonly appVersion: string;
  readonly engineVersion: string;
  readonly platform: string;
  readonly arch: string;
  readonly kind: string;
  readonly occurredAt: string;
  readonly fingerprint: string;
  readonly summary: string;
  readonly userDescription: string;
  readonly context: readonly string[];
}

export interface DesktopCrashReceipt {
  readonly reportId: string;
  readonly status: "received";
  readonly occurrenceCount: number;
}

// The dialog renders these fields, and it sits outside the error boundary:
// a draft of the wrong shape must be refused here, not crash the page.
export const isDesktopCrashDraft = isRecordOf<DesktopCrashDraft>({
  reportVersion: isNonNegativeInteger,
  consentVersion: isNonNegativeInteger,
  appVersion: isString,
  platform: isString,
  arch: isString,
  kind: isString,
  occurredAtMs: isFiniteNumber,
  fingerprint: isString,
  summary: isString,
  context: isArrayOf(isString),
});

export const isDesktopCrashReceipt = isRecordOf<DesktopCrashReceipt>({
  reportId: isString,
  status: isOneOf(["received"]),
  occurrenceCount: isNonNegativeInteger,
});

/** The report waiting for the user's decision, or null. */
export function pendingCrashReport(): Promise<DesktopCrashDraft | null> {
  return invokeChecked("pending_crash_report", undefined, orNull(isDesktopCrashDraft));
}

/** Deletes the pending report; a missing one counts as deleted. */
export async function discardPendingCrashReport(): Promise<void> {
  await invoke("discard_pending_crash_report");
}

/** Records a rendering failure as the pending report, replacing any other. */
export async function recordRendererFailure(errorName: string, componentNames: readonly string[]): Promise<void> {
  await invoke("record_renderer_failure", { errorName, componentNames });
}

/** Sends the reviewed report once; answers the intake's receipt. */
export function submitCrashReport(report: DesktopCrashSubmission): Promise<DesktopCrashReceipt> {
  return invokeChecked("submit_crash_report", { report }, isDesktopCrashReceipt);
}
