// The words of the timing views: durations in their two forms and the name
// of each measured stage.

import type { Translate } from "../../../i18n/translator";
import type { PairedStage } from "../../model/runs/pairedStages";
import type { StageReport } from "../../model/runs/stageReport";
import { formatElapsed } from "../../model/runs/waitClock";

// "12.3s" or "2m 05s", for totals a person compares at a glance.
export function timingForm(t: Translate, ms: number | null): string {
  return ms === null ? t("ws.wait.unknownValue") : formatElapsed(ms, true);
}

// "999 ms" or "1.25 s", for the measured stages.
export function stageForm(t: Translate, ms: number | null): string {
  if (ms === null) return t("ws.stages.unknown");
  return ms < 1000 ? `${ms} ms` : `${(ms / 1000).toFixed(2)} s`;
}

export function stageName(t: Translate, stage: PairedStage): string {
  const n = stage.call === null ? "?" : String(stage.call);
  const name = stage.toolName ?? "?";
  return t(`ws.stages.kind.${stage.kind}`, { n, name });
}

// What a stage's line says after its name.
export function stageValue(t: Translate, stage: PairedStage, report: StageReport): string {
  if (stage.ended) return stageForm(t, stage.kind === "complete" ? (stage.durationMs ?? report.durationMs) : stage.durationMs);
  return t(report.state === "running" ? "ws.stages.pending" : "ws.stages.missingEnd");
}

export function outcomeName(t: Translate, stage: PairedStage): string | null {
  if (stage.outcome === "error") return t("ws.stages.state.error");
  if (stage.outcome === "cancelled") return t("ws.stages.state.cancelled");
  return null;
}

// The first token a runtime itself reported; the host's own marks do not count.
export function firstTokenOffset(report: StageReport): number | null {
  return report.events.find((event) => event.kind === "first_token" && event.source !== "host")?.offsetMs ?? null;
}

export function firstOutputOffset(report: StageReport): number | null {
  return report.events.find((event) => event.kind === "first_output")?.offsetMs ?? null;
}

// Results and copy states belong to one attempt, whatever its history start.
export function reportIdentity(report: StageReport): string {
  return JSON.stringify([report.workspaceId, report.resourceGeneration, report.agentId, report.sessionId, report.runId, report.attemptId]);
}
