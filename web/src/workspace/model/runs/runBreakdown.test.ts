import { describe, expect, it } from "vitest";
import { event, points, report, timing } from "../../testing/runRecords";
import { validMessageTiming } from "./messageTiming";
import { pairStages } from "./pairedStages";
import { diagnosticText, runBreakdown } from "./runBreakdown";
import { validStageReport, type StageReport } from "./stageReport";

const validReport = (change: Record<string, unknown> = {}): StageReport => {
  const valid = validStageReport(report(change));
  if (!valid) throw new Error("test report is invalid");
  return valid;
};

const toolStart = (seq: number, offsetMs: number, call = 1) =>
  event({ seq, kind: "tool_call", phase: "start", offsetMs, call, toolName: "read_file", source: "native_event" });
const toolEnd = (seq: number, offsetMs: number, durationMs: number, call = 1) =>
  event({ seq, kind: "tool_call", phase: "end", offsetMs, durationMs, call, toolName: "read_file", outcome: "completed", source: "native_event" });

describe("pairStages", () => {
  it("merges an end into its start, keeping the start's place and taking the end's duration", () => {
    const stages = pairStages(validReport({ state: "running", durationMs: null, events: [toolStart(1, 100), toolEnd(2, 400, 300)] }));
    expect(stages).toHaveLength(1);
    expect(stages[0]).toMatchObject({ seq: 1, offsetMs: 100, durationMs: 300, phase: "end", ended: true });
  });

  it("closes the oldest of two equal starts and leaves the other open", () => {
    const stages = pairStages(
      validReport({ state: "running", durationMs: null, events: [toolStart(1, 100), toolStart(2, 150), toolEnd(3, 400, 300)] }),
    );
    expect(stages.map((stage) => [stage.seq, stage.ended])).toEqual([
      [1, true],
      [2, false],
    ]);
  });

  it("keeps an end without a start, drops output marks and ends every mark", () => {
    const stages = pairStages(
      validReport({
        state: "running",
        durationMs: null,
        events: [
          event({ seq: 1, kind: "first_token", phase: "mark", offsetMs: 10, source: "provider_stream" }),
          toolEnd(2, 400, 300, 2),
          event({ seq: 3, kind: "retry", phase: "mark", offsetMs: 500, errorKind: "timeout" }),
        ],
      }),
    );
    expect(stages.map((stage) => [stage.kind, stage.ended])).toEqual([
      ["tool_call", true],
      ["retry", true],
    ]);
  });
});

describe("runBreakdown", () => {
  it("takes the end-to-end total from the message and the spans between its points", () => {
    const spawn = [
      event({ seq: 1, kind: "spawn", phase: "start", offsetMs: 0 }),
      event({ seq: 2, kind: "spawn", phase: "end", offsetMs: 250, durationMs: 250, outcome: "completed" }),
      toolStart(3, 300),
      toolEnd(4, 700, 400),
      toolStart(5, 800, 2),
      event({ seq: 99, kind: "complete", phase: "mark", offsetMs: 2000, durationMs: 2000, outcome: "completed" }),
    ];
    const message = validMessageTiming(timing({ clientClockErrorMs: 5, points: points({ T0: -20, T9: 1700 }) }));
    const breakdown = runBreakdown(validReport({ events: spawn }), message);
    expect(breakdown).toEqual({
      totalMs: 1720,
      totalSource: "message",
      prepareMs: 5,
      startupMs: 250,
      firstTokenMs: 860,
      generationMs: 600,
      toolsMs: 400,
      toolCount: 2,
      finalizeMs: 200,
    });
  });

  it("falls back to the runtime's duration when the message's points run backwards", () => {
    const message = validMessageTiming(timing({ clientClockErrorMs: 5, points: points({ T0: 0, T9: null, T8: 1500 }) }));
    const backwards = { ...message!, points: { ...message!.points, T0: 900, T9: 100 } };
    expect(runBreakdown(validReport(), backwards)).toMatchObject({ totalMs: 2000, totalSource: "runtime", finalizeMs: null });
    const running = validReport({ state: "running", durationMs: null, events: [] });
    expect(runBreakdown(running, null)).toMatchObject({ totalMs: null, totalSource: "unknown", startupMs: null, toolsMs: null, toolCount: 0 });
  });
});

describe("diagnosticText", () => {
  it("holds the report and its timing, indented by two spaces", () => {
    const message = validMessageTiming(timing())!;
    const text = diagnosticText(validReport(), message)!;
    const parsed = JSON.parse(text);
    expect(parsed.schemaVersion).toBe(1);
    expect(parsed.runtimeStages).toHaveLength(1);
    expect(parsed.messageTimings).toEqual([JSON.parse(JSON.stringify(message))]);
    expect(text).toContain('\n  "runtimeStages": [');
    expect(JSON.parse(diagnosticText(validReport(), null)!).messageTimings).toEqual([]);
  });

  it("gives nothing for a report that no longer validates", () => {
    const tampered = { ...validReport(), state: "exploded" } as unknown as StageReport;
    expect(diagnosticText(tampered, null)).toBeNull();
  });
});
