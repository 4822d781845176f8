// A report's events as stages: a span's start and end become one stage, so
// the views can show how long each step took and which one is still open.

import type { StageEvent } from "./stageEvent";
import type { StageReport } from "./stageReport";

export interface PairedStage extends StageEvent {
  readonly ended: boolean;
}

const MARKS_OF_OUTPUT = new Set(["first_token", "first_output"]);

const sameSpan = (a: StageEvent, b: StageEvent) => a.kind === b.kind && a.call === b.call && a.toolName === b.toolName;

export function pairStages(report: Pick<StageReport, "events">): PairedStage[] {
  const stages: PairedStage[] = [];
  const open: number[] = [];
  for (const event of report.events) {
    if (MARKS_OF_OUTPUT.has(event.kind)) continue;
    if (event.phase === "start") {
      open.push(stages.length);
      stages.push({ ...event, ended: false });
      continue;
    }
    if (event.phase === "end") {
      // The oldest open start of the same span takes this end.
      const at = open.findIndex((index) => sameSpan(stages[index]!, event));
      if (at >= 0) {
        const index = open.splice(at, 1)[0]!;
        const start = stages[index]!;
        stages[index] = { ...event, seq: start.seq, offsetMs: start.offsetMs, ended: true };
        continue;
      }
    }
    stages.push({ ...event, ended: true });
  }
  return stages;
}

export const endedDurations = (stages: readonly PairedStage[], kind: string): number | null => {
  const ended = stages.filter((stage) => stage.kind === kind && stage.ended && stage.durationMs !== null);
  return ended.length === 0 ? null : ended.reduce((sum, stage) => sum + (stage.durationMs ?? 0), 0);
};
