// Where the time of one answer went: the spans between the message's timing
// points and the runtime's own stages, and the text copied for diagnostics.

import { MAX_MESSAGE_TIMINGS } from "../../core/conversation";
import { type MessageTiming, type TimingPoint, validMessageTiming } from "./messageTiming";
import { endedDurations, pairStages } from "./pairedStages";
import { validStageReport, type StageReport } from "./stageReport";

export type TotalSource = "message" | "runtime" | "unknown";

export interface RunBreakdown {
  readonly totalMs: number | null;
  readonly totalSource: TotalSource;
  readonly prepareMs: number | null;
  readonly startupMs: number | null;
  readonly firstTokenMs: number | null;
  readonly generationMs: number | null;
  readonly toolsMs: number | null;
  readonly toolCount: number;
  readonly finalizeMs: number | null;
}

export function timingSpan(timing: MessageTiming | null | undefined, from: TimingPoint, to: TimingPoint): number | null {
  const start = timing?.points[from];
  const end = timing?.points[to];
  if (typeof start !== "number" || typeof end !== "number" || end < start) return null;
  return end - start;
}

export function runBreakdown(report: StageReport, timing: MessageTiming | null | undefined): RunBreakdown {
  const stages = pairStages(report);
  const messageTotal = timingSpan(timing, "T0", "T9");
  const totalMs = messageTotal ?? report.durationMs;
  return {
    totalMs,
    totalSource: messageTotal !== null ? "message" : report.durationMs !== null ? "runtime" : "unknown",
    prepareMs: timingSpan(timing, "T1", "T3"),
    startupMs: endedDurations(stages, "spawn"),
    firstTokenMs: timingSpan(timing, "T4", "T5"),
    generationMs: timingSpan(timing, "T5", "T8"),
    toolsMs: endedDurations(stages, "tool_call"),
    toolCount: stages.filter((stage) => stage.kind === "tool_call").length,
    finalizeMs: timingSpan(timing, "T8", "T9"),
  };
}

const MAX_DIAGNOSTIC_RECORDS = MAX_MESSAGE_TIMINGS;

// The records are validated again, so the copied text never carries more
// than the views were allowed to show.
export function diagnosticText(report: StageReport, timing: MessageTiming | null | undefined): string | null {
  const reports = [report].slice(-MAX_DIAGNOSTIC_RECORDS).map(validStageReport).filter((item) => item !== null);
  if (reports.length === 0) return null;
  const timings = (timing ? [timing] : []).slice(-MAX_DIAGNOSTIC_RECORDS).map(validMessageTiming).filter((item) => item !== null);
  return JSON.stringify({ schemaVersion: 1, runtimeStages: reports, messageTimings: timings }, null, 2);
}
