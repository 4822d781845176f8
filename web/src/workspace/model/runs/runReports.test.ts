import { describe, expect, it } from "vitest";
import type { Conversation, HistoryEntry } from "../../core/conversation";
import { AG, ATTEMPT_2, GEN, RUN, SESSION, WS, report, runningReport } from "../../testing/runRecords";
import { validDiagnosticFile } from "./diagnosticFile";
import { conversationReports, latestReport } from "./runReports";
import type { StageReport } from "./stageReport";

const history: HistoryEntry[] = [
  { role: "user", content: "first" },
  { role: "assistant", text: "done" },
  { role: "user", content: "second" },
];
const scope = { workspaceId: WS, resourceGeneration: GEN, agentId: AG, sessionId: SESSION, history };

const attempt = (n: number) => `${String(n).padStart(8, "0")}-aaaa-4aaa-8aaa-aaaaaaaaaaaa`;

describe("conversationReports", () => {
  it("keeps the first valid report of each attempt in this scope, sorted by history start", () => {
    const list = [
      report({ historyStart: 2, attemptId: attempt(1) }),
      report({ historyStart: 0, attemptId: attempt(2) }),
      report({ historyStart: 2, attemptId: attempt(3) }),
      report({ historyStart: 0, attemptId: attempt(2), state: "running", durationMs: null }),
      report({ historyStart: 1, attemptId: attempt(4) }),
      report({ attemptId: attempt(5), agentId: "ag_99999999-9999-4999-8999-999999999999" }),
      report({ attemptId: attempt(6), resourceGeneration: ATTEMPT_2 }),
      report({ attemptId: attempt(7), durationMs: 1 }),
    ];
    const kept = conversationReports(list, scope);
    expect(kept.map((r) => [r.historyStart, r.attemptId, r.state])).toEqual([
      [0, attempt(2), "completed"],
      [2, attempt(1), "completed"],
      [2, attempt(3), "completed"],
    ]);
  });

  it("gives no reports at all for a list of 17 entries", () => {
    const list = Array.from({ length: 17 }, (_, i) => report({ attemptId: attempt(i) }));
    expect(conversationReports(list, scope)).toEqual([]);
    expect(conversationReports(list.slice(0, 16), scope)).toHaveLength(16);
  });
});

describe("latestReport", () => {
  const reports = conversationReports(
    [report({ attemptId: attempt(1) }), runningReport({ attemptId: attempt(2), historyStart: 2 })],
    scope,
  ) as StageReport[];
  const conversation = { sessionId: SESSION, runId: RUN, state: "running", history } as Conversation;

  it.each([
    ["the conversation's run without an entry", null, attempt(2)],
    ["the entry's attempt", { runId: RUN, attemptId: attempt(1) }, attempt(1)],
    ["the last of the entry's run", { runId: RUN, attemptId: null }, attempt(2)],
    ["nothing for an entry without a run", { runId: null, attemptId: null }, null],
    ["nothing for another run", { runId: ATTEMPT_2, attemptId: null }, null],
  ])("follows %s", (_, entry, expected) => {
    expect(latestReport(conversation, reports, entry)?.attemptId ?? null).toBe(expected);
  });

  it("ignores reports of another session", () => {
    expect(latestReport({ ...conversation, sessionId: ATTEMPT_2 }, reports, null)).toBeNull();
  });
});

describe("validDiagnosticFile", () => {
  const file = {
    fileName: "runtime-diagnostic-1.json",
    path: "/home/me/.tavo/diagnostics/runtime-diagnostic-1.json",
    bytes: 2048,
    sha256: "ab".repeat(32),
  };

  it("accepts a file record, on Windows paths too", () => {
    expect(validDiagnosticFile(file)).toEqual(file);
    expect(validDiagnosticFile({ ...file, path: "C:\\Users\\me\\runtime-diagnostic-1.json" })).not.toBeNull();
  });

  it.each([
    ["a relative path", { path: "diagnostics/runtime-diagnostic-1.json" }],
    ["a path ending in another file", { path: "/tmp/other.json" }],
    ["a parent segment", { path: "/tmp/../runtime-diagnostic-1.json" }],
    ["a control character", { path: "/tmp/\u0007/runtime-diagnostic-1.json" }],
    ["a name with two dots", { fileName: "a..json", path: "/tmp/a..json" }],
    ["a name that is not JSON", { fileName: "a.txt", path: "/tmp/a.txt" }],
    ["an empty file", { bytes: 0 }],
    ["a file above 4 MiB", { bytes: 4 * 1024 * 1024 + 1 }],
    ["an upper-case digest", { sha256: "AB".repeat(32) }],
    ["an extra field", { mode: 420 }],
  ])("refuses %s", (_, change) => {
    expect(validDiagnosticFile({ ...file, ...change })).toBeNull();
  });
});
