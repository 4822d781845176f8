import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EngineEvent } from "../../engine/events";
import { TalkModel } from "./TalkModel";
import { fakeTalkClient } from "./testing/fakeTalkClient";
import { NO_WINDOW, type SessionPlace, type TalkWindow } from "./talkWindow";

const S = "s-1";
const ev = (method: string, params: Record<string, unknown> = {}): EngineEvent => ({ method, sessionId: S, ...params });

function setup(place: Partial<SessionPlace> = {}, selected: string | null = S) {
  const model = new TalkModel();
  const notify = vi.fn();
  const markUnseen = vi.fn();
  const window: TalkWindow = {
    ...NO_WINDOW,
    markUnseen,
    selectedSessionId: () => selected,
    placeOf: () => ({ title: "Launch", source: "interactive", spaceReachable: true, otherSpaceName: null, ...place }),
    notify,
  };
  model.window = window;
  model.client = fakeTalkClient({
    methods: ["approval.reply", "session.task-approval.revoke"],
    features: ["task.approvals.v1"],
    events: ["event.task_approval_state"],
  }).client;
  model.now = () => new Date("2026-01-01T00:00:00Z");
  return { model, notify, markUnseen, items: () => model.transcriptOf(S) };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("streamed events", () => {
  it("joins text deltas, and a tool between them starts a new text item", () => {
    const { model, items } = setup();
    for (const event of [ev("event.text", { delta: "a" }), ev("event.text", { delta: "b" }), ev("event.tool", { name: "bash", preview: "\u001b[31mls\u001b[0m" }), ev("event.text", { delta: "c" })]) {
      model.dispatch(event);
    }
    expect(items()).toEqual([
      { kind: "text", text: "ab" },
      { kind: "tool", name: "bash", preview: "ls" },
      { kind: "text", text: "c" },
    ]);
  });

  it("batches output lines for 80 ms, and a text event flushes the batch first", () => {
    const { model, items } = setup();
    const line = (text: string) => ev("event.notice", { category: "output", text });
    model.dispatch(line("one"));
    model.dispatch(line("two"));
    expect(items()).toEqual([]);
    vi.advanceTimersByTime(79);
    expect(items()).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(items()).toEqual([{ kind: "output", text: "one\ntwo", lines: 2 }]);
    model.dispatch(line("three"));
    vi.advanceTimersByTime(80);
    expect(items()).toEqual([{ kind: "output", text: "one\ntwo\nthree", lines: 3 }]);
    model.dispatch(line("four"));
    model.dispatch(ev("event.text", { delta: "done" }));
    expect(items().slice(-2)).toEqual([
      { kind: "output", text: "one\ntwo\nthree\nfour", lines: 4 },
      { kind: "text", text: "done" },
    ]);
  });

  it.each([
    ["a higher sequence of the same stream", { streamId: "a", sequence: 3 }, true],
    ["a repeated sequence", { streamId: "a", sequence: 2 }, false],
    ["an older sequence", { streamId: "a", sequence: 1 }, false],
    ["another stream", { streamId: "b", sequence: 1 }, true],
    ["no sequence", { streamId: "a" }, true],
  ])("a task state after sequence 2: %s is accepted: %s", (_name, order, accepted) => {
    const { model } = setup();
    model.dispatch(ev("event.task_state", { state: "running", turnId: "t-1", streamId: "a", sequence: 2 }));
    model.dispatch(ev("event.task_state", { state: "completed", turnId: "t-1", ...order }));
    expect(model.state.busy.has(S)).toBe(!accepted);
    expect(model.state.taskStates.get(S)?.state).toBe(accepted ? "completed" : "running");
  });
});

describe("turn end", () => {
  function running(model: TalkModel) {
    model.dispatch(ev("event.turn_start", { turnId: "t-1" }));
    model.dispatch(ev("event.task_state", { state: "running", turnId: "t-1", streamId: "a", sequence: 1, approval: { id: "x" } }));
  }

  it("ignores the end of another turn entirely", () => {
    const { model, items } = setup();
    running(model);
    model.dispatch(ev("event.turn_end", { turnId: "t-0", reply: "late" }));
    expect(items()).toEqual([]);
    expect(model.state.busy.has(S)).toBe(true);
  });

  it("expires open approvals, puts the failure notice before the end item, and blocks the task", () => {
    const { model, items } = setup();
    running(model);
    model.dispatch(ev("approval.request", { approvalId: "ap", question: "Run?" }));
    model.dispatch(ev("event.turn_end", { turnId: "t-1", error: "HTTP 401 unauthorized", status: "failed", usage: { input: 3, output: 2 }, ctx: { pct: 75, lastInput: 1, window: 2 } }));
    const kinds = items().map((item) => item.kind);
    expect(kinds).toEqual(["approval", "notice", "end"]);
    expect(items()[0]).toMatchObject({ answered: "expired" });
    expect(items()[2]).toEqual({ kind: "end", usage: { input: 3, output: 2 } });
    const task = model.state.taskStates.get(S);
    expect(task).toMatchObject({ state: "blocked", phase: "finished", lastOutcome: "error" });
    expect(task).not.toHaveProperty("approval");
    expect(model.state.busy.has(S)).toBe(false);
    expect(model.state.contextMeters.get(S)?.pct).toBe(75);
  });

  it("gives a stopped task \"paused\" and forgets the stop request", () => {
    const { model } = setup();
    running(model);
    model.interruptRequested.add(S);
    model.dispatch(ev("event.turn_end", { turnId: "t-1", error: "interrupted", status: "interrupted" }));
    expect(model.state.taskStates.get(S)).toMatchObject({ state: "paused", lastOutcome: "interrupted" });
    expect(model.interruptRequested.has(S)).toBe(false);
  });

  it("sends the first queued follow-up 50 ms after the end, taken off the queue at once", () => {
    const { model } = setup();
    const sent = vi.fn();
    model.sendFollowUp = sent;
    running(model);
    const first = { id: "p-1", text: "next", wireText: "next", recorded: true };
    model.patch({ queued: new Map([[S, [first, { ...first, id: "p-2" }]]]) });
    model.dispatch(ev("event.turn_end", { turnId: "t-1" }));
    expect(model.state.queued.get(S)?.map((each) => each.id)).toEqual(["p-2"]);
    expect(model.state.busy.has(S)).toBe(true);
    vi.advanceTimersByTime(49);
    expect(sent).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(sent).toHaveBeenCalledWith(S, first);
  });

  it.each([
    ["another Space", { otherSpaceName: "Acme" }, { title: "Tavo · Acme", body: "A task finished in another Space. Switch there to view the result." }],
    ["the same Space", {}, { title: "Launch", body: "Done." }],
    ["a gateway conversation", { source: "gateway" }, null],
  ])("a turn ending in an unselected conversation of %s marks it unseen and notifies", (_name, place, note) => {
    const { model, notify, markUnseen } = setup(place, "other");
    model.dispatch(ev("event.turn_end", { reply: "Done." }));
    expect(markUnseen).toHaveBeenCalledWith(S);
    if (note) expect(notify).toHaveBeenCalledWith(note.title, note.body);
    else expect(notify).not.toHaveBeenCalled();
  });

  it("completes a pending send whose turn ended before its reply", () => {
    const { model, items } = setup();
    model.push(S, { kind: "user", text: "hi", pendingId: "p-1" });
    model.pendingSends.set(S, { pendingId: "p-1" });
    model.dispatch(ev("event.turn_start", { turnId: "t-1" }));
    model.dispatch(ev("event.turn_end", { turnId: "t-1", error: "boom" }));
    expect(model.pendingSends.get(S)).toMatchObject({ turnId: "t-1", completed: true, failureNotified: true });
    expect(items()[0]).toEqual({ kind: "user", text: "hi" });
  });
});

describe("external commands", () => {
  it.each(["external.event.command_committed", "external.event.command_failed"])("%s settles its command id", (method) => {
    const { model } = setup();
    const settle = vi.fn();
    model.commandRetries = { settle };
    model.dispatch({ method, commandId: "c-1" });
    model.dispatch({ method, commandId: 7 });
    expect(settle.mock.calls).toEqual([["c-1"]]);
  });
});

describe("approvals and task permissions", () => {
  it("replaces a repeated approval request, keeping its answer and task command id", () => {
    const { model, items } = setup();
    model.dispatch(ev("approval.request", { approvalId: "ap", question: "Old" }));
    model.setTranscript(S, [{ ...(items()[0] as object), answered: "allow", taskApprovalCommandId: "c" } as never]);
    model.dispatch(ev("approval.request", { approvalId: "ap", question: "New", allowAlways: "yes" }));
    expect(items()).toEqual([{ kind: "approval", approvalId: "ap", question: "New", allowAlways: false, answered: "allow", taskApprovalCommandId: "c" }]);
  });

  it("stores only valid task approval states, and a task that stops drops them", () => {
    const { model } = setup();
    const active = { active: true, canRevoke: true, toolFamilies: ["bash"], expiresAt: "2026-01-01T00:10:00Z" };
    model.dispatch(ev("event.task_approval_state", { ...active, toolFamilies: ["rm"] }));
    expect(model.state.taskApprovals.size).toBe(0);
    const before = model.generation.current(S);
    model.dispatch(ev("event.task_approval_state", active));
    expect(model.state.taskApprovals.get(S)?.toolFamilies).toEqual(["bash"]);
    expect(model.generation.current(S)).toBeGreaterThan(before);
    model.dispatch(ev("event.task_state", { state: "completed", turnId: "t" }));
    expect(model.state.taskApprovals.has(S)).toBe(false);
  });
});
