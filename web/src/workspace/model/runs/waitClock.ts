// How long the user has been waiting on each conversation, from the send
// until the run completes. Entries are kept per wait scope, so switching
// colleagues and back keeps the running count.

import type { Conversation } from "../../core/conversation";
import type { AssistantPreviewRecord } from "../../core/previewRecord";
import { timingForReport, type MessageTiming, type TimingPoint } from "./messageTiming";
import type { StageReport } from "./stageReport";

export interface WaitEntry {
  readonly requestId: string;
  readonly startedAtMs: number;
  readonly lastEventAtMs: number;
  readonly runId: string | null;
  readonly attemptId: string | null;
  readonly accepted: boolean;
  readonly unknown: boolean;
  readonly dispatchElapsedMs: number | null;
  readonly repliedElapsedMs: number | null;
  readonly completedElapsedMs: number | null;
}

interface ScopeState {
  readonly entry: WaitEntry;
  readonly previousAttemptIds: ReadonlySet<string>;
  readonly marker: string;
}

export const MAX_WAIT_SCOPES = 32;

type PreviewLike = Pick<AssistantPreviewRecord, "runId" | "attemptId" | "seq">;

function defaultClock(): number {
  return globalThis.performance?.now() ?? Date.now();
}

const isCompleted = (entry: WaitEntry) => entry.completedElapsedMs !== null;

export class WaitClock {
  private readonly clock: () => number;
  private latest = 0;
  private readonly scopes = new Map<string, ScopeState>();

  constructor(clock: () => number = defaultClock) {
    this.clock = clock;
  }

  // Never runs backwards, whatever the underlying clock does.
  now(): number {
    const reading = this.clock();
    if (Number.isFinite(reading) && reading >= 0 && reading > this.latest) this.latest = reading;
    return this.latest;
  }

  get(scope: string): WaitEntry | null {
    return this.scopes.get(scope)?.entry ?? null;
  }

  begin(scope: string, requestId: string, previousAttemptIds: Iterable<string>): void {
    if (this.scopes.get(scope)?.entry.requestId === requestId) return;
    const now = this.now();
    const entry: WaitEntry = Object.freeze({
      requestId,
      startedAtMs: now,
      lastEventAtMs: now,
      runId: null,
      attemptId: null,
      accepted: false,
      unknown: false,
      dispatchElapsedMs: null,
      repliedElapsedMs: null,
      completedElapsedMs: null,
    });
    this.scopes.delete(scope);
    this.scopes.set(scope, { entry, previousAttemptIds: new Set(previousAttemptIds), marker: "" });
    while (this.scopes.size > MAX_WAIT_SCOPES) {
      const oldest = this.scopes.keys().next().value as string;
      this.scopes.delete(oldest);
    }
  }

  accept(scope: string, requestId: string, runId?: string | null): void {
    this.change(scope, requestId, (entry) => ({ accepted: true, unknown: false, runId: runId ?? entry.runId }));
  }

  unknown(scope: string, requestId: string): void {
    this.change(scope, requestId, () => ({ unknown: true }));
  }

  refuse(scope: string, requestId: string): void {
    if (this.scopes.get(scope)?.entry.requestId === requestId) this.scopes.delete(scope);
  }

  preview(scope: string, requestId: string, record: PreviewLike): void {
    const state = this.scopes.get(scope);
    if (!state || state.entry.requestId !== requestId || isCompleted(state.entry)) return;
    const { entry } = state;
    if ((entry.attemptId !== null && entry.attemptId !== record.attemptId) || (entry.runId !== null && entry.runId !== record.runId)) return;
    this.scopes.set(scope, {
      ...state,
      marker: `preview:${record.seq}`,
      entry: Object.freeze({ ...entry, accepted: true, runId: record.runId, attemptId: record.attemptId, lastEventAtMs: this.now() }),
    });
  }

  observe(
    scope: string,
    conversation: Conversation,
    reports: readonly StageReport[],
    timings: readonly MessageTiming[],
    approvalIds: readonly string[],
  ): void {
    const state = this.scopes.get(scope);
    const entry = state?.entry;
    if (!state || !entry || entry.runId === null || isCompleted(entry) || entry.runId !== conversation.runId) return;

    const fresh = <T extends { runId: string; attemptId: string }>(list: readonly T[]) =>
      list.filter((item) => item.runId === entry.runId && !state.previousAttemptIds.has(item.attemptId));
    const ofAttempt = <T extends { attemptId: string }>(list: readonly T[]) =>
      (entry.attemptId !== null ? list.find((item) => item.attemptId === entry.attemptId) : undefined) ?? list[list.length - 1];

    const candidateReports = fresh(reports);
    const candidateTimings = fresh(timings);
    const report = ofAttempt(candidateReports);
    const timing = report ? timingForReport(report, candidateTimings) : ofAttempt(candidateTimings);
    const attemptId = report?.attemptId ?? timing?.attemptId ?? entry.attemptId;

    const lastEvent = report?.events[report.events.length - 1];
    const marker = JSON.stringify([
      attemptId,
      report?.events.length ?? null,
      lastEvent?.seq ?? null,
      report?.state ?? null,
      report?.contextTokens ?? null,
      timing?.points ?? null,
      conversation.state,
      conversation.pendingQuestion?.id ?? null,
      (conversation.pendingInteractions ?? []).map((interaction) => interaction.requestId),
      approvalIds,
    ]);
    const now = this.now();
    const elapsedAt = (point: TimingPoint): number | null => {
      const value = timing?.points[point];
      if (value === null || value === undefined) return null;
      const sentAt = timing?.points.T0;
      return typeof sentAt === "number" && sentAt <= value ? value - sentAt : now - entry.startedAtMs;
    };

    const next: WaitEntry = Object.freeze({
      ...entry,
      attemptId,
      lastEventAtMs: marker !== state.marker ? now : entry.lastEventAtMs,
      dispatchElapsedMs: entry.dispatchElapsedMs ?? elapsedAt("T4"),
      repliedElapsedMs: entry.repliedElapsedMs ?? elapsedAt("T8"),
      completedElapsedMs: elapsedAt("T9"),
    });
    this.scopes.set(scope, { ...state, marker, entry: sameEntry(entry, next) ? entry : next });
  }

  private change(scope: string, requestId: string, patch: (entry: WaitEntry) => Partial<WaitEntry>): void {
    const state = this.scopes.get(scope);
    if (!state || state.entry.requestId !== requestId) return;
    this.scopes.set(scope, { ...state, entry: Object.freeze({ ...state.entry, ...patch(state.entry) }) });
  }
}

// Keeps the entry object when nothing moved, so screens reading it as an
// external store do not render again for nothing.
function sameEntry(a: WaitEntry, b: WaitEntry): boolean {
  return (Object.keys(a) as (keyof WaitEntry)[]).every((key) => a[key] === b[key]);
}

export function formatElapsed(ms: number, fine = false): string {
  const seconds = Math.max(0, Number.isFinite(ms) ? ms / 1000 : 0);
  if (fine && seconds < 60) {
    const text = seconds.toFixed(1);
    if (Number(text) < 60) return `${text}s`;
  }
  // A fine value that rounds up to a minute is shown as one (59.95s is 1m 00s).
  const whole = fine ? Math.max(Math.floor(seconds), Math.round(seconds * 10) >= 600 ? 60 : 0) : Math.floor(seconds);
  if (whole < 60) return `${whole}s`;
  return `${Math.floor(whole / 60)}m ${String(whole % 60).padStart(2, "0")}s`;
}
