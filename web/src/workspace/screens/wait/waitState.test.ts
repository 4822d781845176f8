import { describe, expect, it } from "vitest";
import type { Conversation, HistoryEntry } from "../../core/conversation";
import { validMessageTiming, type MessageTiming } from "../../model/runs/messageTiming";
import { validStageReport, type StageReport } from "../../model/runs/stageReport";
import type { WaitEntry } from "../../model/runs/waitClock";
import { event, points, report, RUN, runningReport, timing } from "../../testing/runRecords";
import { canStop, cooldownRemainingMs, failureActions, retryAllowed, showsFailure, toolKind } from "./waitActions";
import { deriveWaitState, type WaitInputs } from "./waitState";

const entry = (change: Partial<WaitEntry> = {}): WaitEntry => ({
  requestId: "r1",
  startedAtMs: 1_000,
  lastEventAtMs: 1_000,
  runId: RUN,
  attemptId: null,
  accepted: true,
  unknown: false,
  dispatchElapsedMs: null,
  repliedElapsedMs: null,
  completedElapsedMs: null,
  ...change,
});

const history = (length: number): HistoryEntry[] => Array.from({ length }, (_, i) => (i % 2 ? { role: "assistant", text: "a" } : { role: "user", content: "u" }));
const conversation = (change: Partial<Conversation> = {}): Conversation => ({ state: "running", runId: RUN, history: history(2), ...change });
const validReport = (change: Record<string, unknown> = {}): StageReport => validStageReport(runningReport(change))!;
const validTiming = (change: Record<string, number | null>): MessageTiming => validMessageTiming(timing({ points: points({ T4: null, T5: null, T8: null, ...change }) }))!;

const inputs = (change: Partial<WaitInputs> = {}): WaitInputs => ({
  entry: entry(),
  now: 1_000 + 5_000,
  preview: false,
  sending: false,
  pendingUnknown: false,
  conversation: conversation(),
  approvalCount: 0,
  report: null,
  timing: null,
  ...change,
});

const emptyRunning = (events: Record<string, unknown>[]) => validReport({ events });
const openTool = event({ seq: 2, kind: "tool_call", phase: "start", offsetMs: 50, call: 3, toolName: "grep", source: "native_event" });
const openSpawn = event({ seq: 1, kind: "spawn", phase: "start", offsetMs: 100 });

describe("deriveWaitState: phase", () => {
  it.each<[string, Partial<WaitInputs>, string]>([
    ["an entry for another run", { entry: entry({ runId: "other" }) }, "preparing"],
    ["a pending question", { conversation: conversation({ pendingQuestion: { id: "q" } }) }, "question"],
    ["a sync question interaction", { conversation: conversation({ pendingInteractions: [{ kind: "ask_user_question", delivery: "sync", requestId: "x" }] }) }, "question"],
    ["an async question is no approval", { conversation: conversation({ pendingInteractions: [{ kind: "ask_user_question", delivery: "async", requestId: "x" }] }) }, "preparing"],
    ["a pending approval", { approvalCount: 1 }, "approval"],
    ["an open send outcome", { pendingUnknown: true, entry: entry({ runId: null }) }, "unknown"],
    ["a message being sent", { sending: true, entry: entry({ runId: null }), conversation: conversation({ state: "idle" }) }, "preparing"],
    ["the state queued", { conversation: conversation({ state: "queued" }) }, "queued"],
    ["an open queued stage", { report: emptyRunning([event()]) }, "queued"],
    ["a blocked conversation", { conversation: conversation({ state: "blocked" }) }, "failed"],
    ["a cancelled conversation", { conversation: conversation({ state: "cancelled" }) }, "cancelled"],
    ["a finished message", { conversation: conversation({ state: "idle" }), timing: validTiming({ T8: 900, T9: 1000 }) }, "completed"],
    ["a reply being saved", { timing: validTiming({ T8: 900 }) }, "finalizing"],
    ["an open tool call", { report: emptyRunning([openTool]) }, "tool"],
    ["a preview", { preview: true }, "output"],
    ["an open spawn", { report: emptyRunning([openSpawn]) }, "spawn"],
    ["an open cold start", { report: emptyRunning([event({ kind: "cold_start" })]) }, "recovering"],
    ["a dispatched model call", { timing: validTiming({ T4: 40 }) }, "thinking"],
    ["a running conversation", {}, "preparing"],
    ["nothing running", { conversation: conversation({ state: "idle" }) }, "idle"],
  ])("%s", (_name, change, phase) => {
    expect(deriveWaitState(inputs(change)).phase).toBe(phase);
  });
});

describe("deriveWaitState: thresholds", () => {
  it.each<[string, Partial<WaitInputs>, boolean, boolean]>([
    ["399 ms", { now: 1_399 }, false, false],
    ["400 ms", { now: 1_400 }, true, false],
    ["1,999 ms", { now: 2_999 }, true, false],
    ["2,000 ms", { now: 3_000 }, true, true],
    ["no entry at all", { entry: null }, true, false],
  ])("after %s: visible %s, seconds %s", (_name, change, visible, seconds) => {
    const state = deriveWaitState(inputs(change));
    expect([state.visible, state.showSeconds]).toEqual([visible, seconds]);
  });

  it.each<[string, Partial<WaitInputs>, string | null]>([
    ["no output after 60 s", { now: 61_000, entry: entry({ lastEventAtMs: 60_000 }) }, "no_first"],
    ["20 s of silence after output", { now: 21_000, preview: true }, "silent"],
    ["19.9 s of silence", { now: 20_900, preview: true }, null],
    ["8 s of dispatch on a history of 40", { now: 9_500, entry: entry({ dispatchElapsedMs: 500, lastEventAtMs: 9_000 }), conversation: conversation({ history: history(40) }) }, "long_history"],
    [
      "39 entries and 16,383 context tokens",
      { now: 9_500, entry: entry({ dispatchElapsedMs: 500, lastEventAtMs: 9_000 }), conversation: conversation({ history: history(39), nativeSession: { runtimeId: "codex", revision: 1, contextTokens: 16_383 } as never }) },
      null,
    ],
    ["a long context", { now: 9_500, entry: entry({ dispatchElapsedMs: 500, lastEventAtMs: 9_000 }), conversation: conversation({ nativeSession: { runtimeId: "codex", revision: 1, contextTokens: 16_384 } as never }) }, "long_history"],
    ["a slow spawn", { now: 2_601, report: emptyRunning([openSpawn]) }, "spawn_slow"],
    ["a spawn still in time", { now: 2_600, report: emptyRunning([openSpawn]) }, null],
    ["an open outcome", { pendingUnknown: true, entry: entry({ runId: null }) }, "unknown"],
    ["no hint while a question waits", { now: 80_000, conversation: conversation({ pendingQuestion: { id: "q" } }) }, null],
  ])("%s gives %s", (_name, change, hint) => {
    expect(deriveWaitState(inputs(change)).hint).toBe(hint);
  });

  it("wakes at the next threshold, and not once the entry completed", () => {
    expect(deriveWaitState(inputs({ now: 1_100 })).nextWakeMs).toBe(300);
    expect(deriveWaitState(inputs({ now: 2_500 })).nextWakeMs).toBe(500);
    expect(deriveWaitState(inputs({ now: 3_000, report: emptyRunning([openSpawn]) })).nextWakeMs).toBe(18_000);
    expect(deriveWaitState(inputs({ now: 2_000, report: emptyRunning([openSpawn]) })).nextWakeMs).toBe(601);
    expect(deriveWaitState(inputs({ entry: entry({ completedElapsedMs: 900 }), timing: validTiming({ T8: 800 }) })).nextWakeMs).toBeNull();
  });

  it("freezes the count at the reply while finalizing", () => {
    const state = deriveWaitState(inputs({ now: 9_000, entry: entry({ repliedElapsedMs: 2_500 }), timing: validTiming({ T8: 900 }) }));
    expect(state).toMatchObject({ phase: "finalizing", elapsedMs: 2_500, showSeconds: true });
  });

  it("follows the open tool call and counts every call", () => {
    const ended = event({ seq: 1, kind: "tool_call", phase: "end", offsetMs: 40, durationMs: 30, call: 1, toolName: "read_file", outcome: "completed", source: "native_event" });
    const state = deriveWaitState(inputs({ report: emptyRunning([ended, openTool]) }));
    expect(state.activity).toMatchObject({ toolName: "grep", call: 3, ended: false });
    expect(state.toolCount).toBe(2);
    expect(deriveWaitState(inputs({ report: emptyRunning([ended]) })).activity).toMatchObject({ toolName: "read_file", ended: true });
    const high = validReport({ events: [], runtime: { id: "codex", version: null, loginSource: "host", model: null, effort: "xhigh" } });
    expect(deriveWaitState(inputs({ report: high })).highEffort).toBe(true);
  });
});

describe("failure actions", () => {
  it.each<[string, string, string | null, boolean, string[]]>([
    ["an open outcome", "unknown", null, true, ["verify", "runtime-settings"]],
    ["a rejected login", "failed", "runtime_auth_rejected", true, ["login"]],
    ["a runtime that would not start", "failed", "spawn_failed", true, ["runtime-settings"]],
    ["a network failure", "failed", "runtime_network", true, ["proxy-settings", "retry"]],
    ["a network failure without retry", "failed", "runtime_proxy", false, ["proxy-settings"]],
    ["a rate limit", "failed", "runtime_rate_limit", true, ["retry", "model-settings"]],
    ["a timeout", "failed", "timeout", true, ["retry"]],
    ["a timeout without continuation", "failed", "timeout", false, ["runtime-settings"]],
    ["anything else", "failed", "runtime_crashed", true, ["runtime-settings"]],
  ])("%s", (_name, phase, kind, retry, actions) => {
    expect(failureActions(phase as never, kind, retry)).toEqual(actions);
  });

  it("allows a retry only when the run is settled and continuation is admitted", () => {
    const stopped = conversation({ state: "error", resumeAdmission: { allowed: true } });
    expect(retryAllowed(stopped, false, false)).toBe(true);
    expect(retryAllowed(stopped, true, false)).toBe(false);
    expect(retryAllowed(stopped, false, true)).toBe(false);
    expect(retryAllowed({ ...stopped, state: "draining" }, false, false)).toBe(false);
    expect(retryAllowed({ ...stopped, resumeAdmission: { allowed: false } }, false, false)).toBe(false);
  });

  it("leaves a failure that needs a new session to the recovery card", () => {
    const failed = validStageReport(report({ state: "error", errorKind: "timeout", events: [event({ seq: 1, kind: "complete", phase: "mark", offsetMs: 2000, durationMs: 2000, outcome: "error", errorKind: "timeout" })] }))!;
    expect(showsFailure(conversation({ state: "error" }), failed)).toBe(true);
    expect(showsFailure(conversation({ state: "running" }), failed)).toBe(false);
    const renew = conversation({ state: "error", nativeSession: { runtimeId: "codex", revision: 1, status: "new_session_required" } as never });
    expect(showsFailure(renew, failed)).toBe(false);
  });

  it("stops only the conversation's own running run", () => {
    expect(canStop(true, conversation(), entry())).toBe(true);
    expect(canStop(true, conversation(), null)).toBe(true);
    expect(canStop(true, conversation(), entry({ runId: "other" }))).toBe(false);
    expect(canStop(true, conversation({ state: "draining" }), entry())).toBe(false);
    expect(canStop(false, conversation(), entry())).toBe(false);
  });

  it("reads the retry cooldown from the block reason, rounded up to whole seconds by the view", () => {
    const now = 1_700_000_000_000;
    const reason = `Runtime stopped: tavo_runtime_failure_v1=${JSON.stringify({
      runtime: "codex", kind: "spawn_failed", version: null, loginSource: "host", homeMatchesAccount: null,
      elapsedMs: 10, retryAtMs: now + 12_300, consecutiveFailures: 3,
    })}`;
    const remaining = cooldownRemainingMs(conversation({ blockReason: reason }), "codex", now);
    expect(remaining).toBe(12_300);
    expect(Math.ceil(remaining / 1000)).toBe(13);
    expect(cooldownRemainingMs(conversation({ blockReason: reason }), "codex", now + 20_000)).toBe(0);
  });

  it.each([
    ["workspace_read", "read"],
    ["edit_file", "edit"],
    ["glob", "search"],
    ["ask_user_question", "ask"],
    ["constructor", "generic"],
    [null, "generic"],
  ])("names the tool %s as %s", (name, kind) => {
    expect(toolKind(name)).toBe(kind);
  });
});
