import { describe, expect, it } from "vitest";
import type { HistoryEntry } from "../../core/conversation";
import { validStageReport, type StageReport } from "../../model/runs/stageReport";
import { ATTEMPT, ATTEMPT_2, report, runningReport } from "../../testing/runRecords";
import { parseAgentCreateSettle } from "./agentCreateSettle";
import { continues, transcriptItems, transcriptPlan, type TranscriptRow } from "./transcriptPlan";

const REMINDER = "<system-reminder>internal</system-reminder>";
const isHidden = (content: string) => content === REMINDER;

const user = (content: string, createdAt?: string): HistoryEntry => ({ role: "user", content, ...(createdAt ? { createdAt } : {}) }) as HistoryEntry;
const assistant = (text: string, tools: string[] = [], createdAt?: string): HistoryEntry =>
  ({ role: "assistant", text, tools, ...(createdAt ? { createdAt } : {}) }) as HistoryEntry;
const tool = (...results: [string, string, boolean?][]): HistoryEntry =>
  ({ role: "tool", results: results.map(([name, content, isError = false]) => ({ name, content, isError })) }) as HistoryEntry;

const stageReport = (change: Record<string, unknown>): StageReport => validStageReport(report(change))!;

// One letter per row, so a table shows the order at a glance.
function shape(rows: TranscriptRow[]): string {
  return rows
    .map((row) => {
      switch (row.kind) {
        case "message":
          return `${row.entry.role[0]}${row.index}${row.continued ? "+" : ""}${row.reports.length ? `[${row.reports.length}]` : ""}`;
        case "execution":
          return `x${row.item.index}(${row.item.count}/${row.item.results.length}${row.showBlock ? ",open" : ""})`;
        case "compaction":
          return `c:${String(row.compaction.id)}`;
        case "orphanChip":
          return `chip:${row.report.attemptId === ATTEMPT ? "a" : "b"}`;
        case "stageDetails":
          return `stages:${row.report.attemptId === ATTEMPT ? "a" : "b"}`;
      }
    })
    .join(" ");
}

describe("transcriptItems", () => {
  it.each<[string, HistoryEntry[], string]>([
    [
      "consecutive tool-only answers share one execution with both tool entries' results",
      [user("go"), assistant("", ["workspace_read"]), tool(["workspace_read", "a"]), assistant("", ["workspace_write", "todo_write"]), tool(["workspace_write", "b"], ["todo_write", "c"])],
      "u0 x1(3/3)",
    ],
    ["an answer with text closes the work before it", [user("go"), assistant("", ["a"]), tool(["a", "1"]), assistant("done"), assistant("", ["b"])], "u0 x1(1/1) a3 x4(1/0)"],
    ["an answer with text and tools opens its work after the message", [user("go"), assistant("looking", ["a"]), tool(["a", "1"])], "u0 a1 x1(1/1)"],
    ["hidden reminders and tool entries keep the work open", [assistant("", ["a"]), user(REMINDER), assistant("", ["b"])], "x0(2/0)"],
    ["blank answers without tools add nothing", [user("hi"), assistant("  "), assistant("there")], "u0 a2"],
  ])("%s", (_name, history, expected) => {
    const rows = transcriptItems(history, isHidden).map((item) =>
      item.kind === "message" ? `${item.entry.role[0]}${item.index}` : `x${item.index}(${item.count}/${item.results.length})`,
    );
    expect(rows.join(" ")).toBe(expected);
  });
});

describe("continues", () => {
  const at = (seconds: number) => new Date(Date.UTC(2026, 0, 1, 9, 0, seconds)).toISOString();
  it.each<[string, HistoryEntry, HistoryEntry, boolean]>([
    ["299 s apart", assistant("a", [], at(0)), assistant("b", [], at(299)), true],
    ["301 s apart", assistant("a", [], at(0)), assistant("b", [], at(301)), false],
    ["the later one earlier", assistant("a", [], at(10)), assistant("b", [], at(0)), false],
    ["neither timed", user("a"), user("b"), true],
    ["only one timed", user("a", at(0)), user("b"), false],
    ["an unreadable time", user("a", "yesterday"), user("b", at(0)), false],
    ["different roles", user("a"), assistant("b"), false],
  ])("%s: %s", (_name, earlier, later, expected) => {
    expect(continues(earlier, later)).toBe(expected);
  });
});

describe("transcriptPlan", () => {
  const history = [user("one"), assistant("answer one"), user("two"), assistant("", ["workspace_read"]), tool(["workspace_read", "x"])];

  it("attaches a finished report to its turn's last answer and leaves a tool-only turn's report as an orphan", () => {
    const rows = transcriptPlan({
      history,
      isHidden,
      stages: [stageReport({ historyStart: 0 }), stageReport({ historyStart: 2, attemptId: ATTEMPT_2 })],
    });
    expect(shape(rows)).toBe("u0 a1[1] u2 x3(1/1) chip:b");
  });

  it("keeps a running report, or the running run's report, off the answer, and shows no chip for it while the wait line speaks", () => {
    const finished = stageReport({ historyStart: 0 });
    const live = { history: history.slice(0, 2), isHidden, stages: [finished] };
    expect(shape(transcriptPlan({ ...live, conversation: { runId: finished.runId, state: "running" } }))).toBe("u0 a1");
    expect(shape(transcriptPlan({ ...live, stages: [validStageReport(runningReport({ historyStart: 0 }))!] }))).toBe("u0 a1");
    expect(shape(transcriptPlan({ ...live, conversation: { runId: finished.runId, state: "idle" } }))).toBe("u0 a1[1]");
  });

  it("shows stage details for failures, on request, or always, at the turn's end", () => {
    const failed = stageReport({
      historyStart: 0,
      state: "error",
      errorKind: "timeout",
      events: [{ seq: 1, kind: "complete", phase: "mark", offsetMs: 2000, durationMs: 2000, call: null, toolName: null, outcome: "error", source: "host", errorKind: "timeout" }],
    });
    const second = stageReport({ historyStart: 2, attemptId: ATTEMPT_2 });
    const base = { history: [...history.slice(0, 3), assistant("answer two")], isHidden };
    expect(shape(transcriptPlan({ ...base, stages: [failed, second] }))).toBe("u0 a1[1] stages:a u2 a3[1]");
    expect(shape(transcriptPlan({ ...base, stages: [failed, second], expandedAttemptId: ATTEMPT_2 }))).toBe("u0 a1[1] stages:a u2 a3[1] stages:b");
    expect(shape(transcriptPlan({ ...base, stages: [second], alwaysShowTimingDiagnostics: true }))).toBe("u0 a1 u2 a3[1] stages:b");
  });

  it("reads report starts and summaries against the history offset", () => {
    const shown = history.slice(2);
    const rows = transcriptPlan({
      history: shown,
      isHidden,
      historyOffset: 2,
      stages: [stageReport({ historyStart: 2 }), stageReport({ historyStart: 0, attemptId: ATTEMPT_2 })],
      contextCompactions: [{ id: "early", historyStart: 0 }, { id: "at-two", historyStart: 2 }, { id: "at-three", historyStart: 3 }, { id: "late", historyStart: 9 }],
    });
    expect(shape(rows)).toBe("c:at-two u0 c:at-three x1(1/1) chip:a c:late c:early");
  });

  it("breaks a continuation after work shown in full or a settled creation", () => {
    const created = JSON.stringify({ created: true, humanConfirmed: true, approvalState: "consumed", agent: { agentId: "ag_1", identity: { displayName: "Coder" } } });
    const work = [assistant("a"), assistant("", ["todo_write"]), tool(["todo_write", "ok"]), assistant("b")];
    expect(shape(transcriptPlan({ history: work, isHidden }))).toBe("a0 x1(1/1) a3+");
    expect(shape(transcriptPlan({ history: work, isHidden, detailed: true }))).toBe("a0 x1(1/1,open) a3");
    const withError = [assistant("a"), assistant("", ["todo_write"]), tool(["todo_write", "no", true]), assistant("b")];
    expect(shape(transcriptPlan({ history: withError, isHidden }))).toBe("a0 x1(1/1,open) a3");
    const creation = [assistant("a"), assistant("", ["agent_create"]), tool(["agent_create", created]), assistant("b")];
    const rows = transcriptPlan({ history: creation, isHidden });
    expect(shape(rows)).toBe("a0 x1(1/1) a3");
    expect(rows[1]).toMatchObject({ settles: [{ state: "created", name: "Coder", agentId: "ag_1" }] });
  });
});

describe("parseAgentCreateSettle", () => {
  const text = (value: unknown) => JSON.stringify(value);
  it.each<[string, string, unknown]>([
    ["a confirmed creation", text({ created: true, humanConfirmed: true, approvalState: "consumed", agent: { agentId: "ag_9", identity: { displayName: " Ada " } } }), { state: "created", name: "Ada", agentId: "ag_9" }],
    ["a creation without an id", text({ created: true, humanConfirmed: true, approvalState: "consumed", agent: { identity: { displayName: "Ada" } } }), { state: "created", name: "Ada", agentId: "" }],
    ["an unconfirmed creation", text({ created: true, humanConfirmed: false, approvalState: "consumed", agent: { agentId: "a", identity: { displayName: "Ada" } } }), null],
    ["a creation without a name", text({ created: true, humanConfirmed: true, approvalState: "consumed", agent: { agentId: "a", identity: { displayName: " " } } }), null],
    ["a declined invite named by its profile", text({ created: false, approvalState: "declined", agent: { profile: { displayName: "Bo" } }, displayName: "Top" }), { state: "declined", name: "Bo", agentId: "" }],
    ["an expired invite named by its draft", text({ created: false, approvalState: "expired", draft: { displayName: "Cy" }, displayName: "Top" }), { state: "expired", name: "Cy", agentId: "" }],
    ["an interrupted invite without a name", text({ created: false, approvalState: "aborted" }), { state: "aborted", name: "", agentId: "" }],
    ["a pending invite", text({ created: false, approvalState: "pending" }), null],
    ["text that is not JSON", "created!", null],
  ])("%s", (_name, content, expected) => {
    expect(parseAgentCreateSettle(content)).toEqual(expected);
  });
});
