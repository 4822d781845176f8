import { describe, expect, it, vi } from "vitest";
import { readDelegatedApproval, readQuestionRequest, type Question } from "./delegatedRequests";
import { MAX_ENTRIES, addRequest, applyPending, isOpen, resolve, type Registry } from "./interactionRegistry";
import { mergePendingApprovals } from "./mergePendingApprovals";
import { EMPTY_ANSWER, buildAnswers, chooseOption, toggleOwnAnswer, type AnswerState } from "./questionAnswers";
import { DelegatedApprovalSender, QuestionReplySender } from "./replySenders";
import { SingleAttempt } from "./singleAttempt";
import { TaskApprovalGeneration, readTaskApprovalState } from "./taskApprovals";
import { offersTaskPermission } from "./taskOffer";
import type { ApprovalItem } from "../turns/transcriptItems";

const NOW = Date.parse("2026-01-01T00:00:00Z");
const LATER = "2026-01-01T00:10:00Z";
const QID = "0f8fad5b-d9cb-469f-a165-70867728950e";

describe("task permission offer", () => {
  const item: ApprovalItem = {
    kind: "approval",
    approvalId: "ap",
    question: "Run?",
    allowAlways: true,
    allowForTask: true,
    expiresAt: LATER,
    taskApproval: { toolFamily: "bash", summary: "Shell", durationMs: 900_000 },
  };
  const context = { supported: true, readOnly: false, sessionId: "s", now: NOW };
  it.each<[string, Partial<ApprovalItem>, boolean]>([
    ["a valid offer", {}, true],
    ["900,001 ms", { taskApproval: { toolFamily: "bash", summary: "Shell", durationMs: 900_001 } }, false],
    ["a summary of 4,001 units", { taskApproval: { toolFamily: "bash", summary: "x".repeat(4_001), durationMs: 1 } }, false],
    ["a summary of 4,000 units", { taskApproval: { toolFamily: "bash", summary: "x".repeat(4_000), durationMs: 1 } }, true],
    ["a blank summary", { taskApproval: { toolFamily: "bash", summary: "  ", durationMs: 1 } }, false],
    ["an unknown family", { taskApproval: { toolFamily: "ssh", summary: "x", durationMs: 1 } }, false],
    ["an expired request", { expiresAt: "2025-12-31T00:00:00Z" }, false],
    ["an agent creation", { presentation: { kind: "agent-create" } }, false],
    ["allowForTask not set", { allowForTask: false }, false],
  ])("%s → %s", (_name, change, offered) => {
    expect(offersTaskPermission({ ...item, ...change }, context)).toBe(offered);
  });
  it("is never offered for a read-only conversation", () => {
    expect(offersTaskPermission(item, { ...context, readOnly: true })).toBe(false);
  });
});

describe("SingleAttempt", () => {
  it("keeps the command id across a failure, locks after success, and then allows only the task choice", async () => {
    const attempt = new SingleAttempt(undefined, () => "cmd");
    expect(attempt.canChoose("deny")).toBe(true);
    const ids: string[] = [];
    await expect(attempt.submit(async (id) => { ids.push(id); throw new Error("lost"); })).rejects.toThrow("lost");
    expect(attempt.canChoose("deny")).toBe(false);
    expect(attempt.canChoose("task")).toBe(true);
    await attempt.submit(async (id) => { ids.push(id); });
    await attempt.submit(async (id) => { ids.push(id); });
    expect(ids).toEqual(["cmd", "cmd"]);
    expect(attempt.locked).toBe(true);
  });
  it("ignores a second submit while the first is in flight", async () => {
    const attempt = new SingleAttempt("seed");
    let release = () => {};
    const first = attempt.submit(() => new Promise<void>((done) => (release = done)));
    const send = vi.fn(async () => {});
    await attempt.submit(send);
    release();
    await first;
    expect(send).not.toHaveBeenCalled();
    expect(attempt.commandId).toBe("seed");
  });
});

describe("TaskApprovalGeneration", () => {
  it("captures per session, advances per session or for all, and keeps 128 sessions", () => {
    const generation = new TaskApprovalGeneration();
    expect(generation.capture("a")).toBe(0);
    generation.advance("b");
    expect(generation.current("a")).toBe(0);
    expect(generation.current("b")).toBe(1);
    generation.advance();
    expect(generation.current("a")).toBe(2);
    for (let index = 0; index < 129; index += 1) generation.advance(`s${index}`);
    expect(generation.current("s0")).toBe(131); // forgotten: reads the global count
    expect(generation.current("s128")).toBe(131);
    expect(generation.current("s1")).toBe(4);
  });
});

describe("task approval states", () => {
  it.each([
    [{ active: true, canRevoke: true, toolFamilies: ["bash"], expiresAt: LATER }, true],
    [{ active: true, canRevoke: true, toolFamilies: [], expiresAt: LATER }, false],
    [{ active: true, canRevoke: true, toolFamilies: ["bash", "bash"], expiresAt: LATER }, false],
    [{ active: true, canRevoke: true, toolFamilies: ["bash"], expiresAt: "soon" }, false],
    [{ active: "yes", canRevoke: true, toolFamilies: ["bash"], expiresAt: LATER }, false],
    [{ active: false, canRevoke: false, toolFamilies: [] }, true],
  ])("%j valid: %s", (state, valid) => {
    expect(readTaskApprovalState(state) !== null).toBe(valid);
  });
});

const base = { sessionId: "child", turnId: "t-1", parentSessionId: "parent", expiresAt: LATER };
const question = (change: Record<string, unknown> = {}) => ({
  ...base,
  questionId: QID,
  questions: [{ id: "q1", question: "Which?", options: [{ label: "A" }, { label: "B" }] }],
  ...change,
});

describe("request validators", () => {
  it.each<[string, unknown, boolean]>([
    ["a valid question", question(), true],
    ["a question id that is not a UUID", question({ questionId: "q" }), false],
    ["a session id of __proto__", question({ sessionId: "__proto__" }), false],
    ["a turn id with a control code", question({ turnId: "t\u0001" }), false],
    ["17 questions", question({ questions: Array.from({ length: 17 }, (_, i) => ({ id: `q${i}`, question: "?" })) }), false],
    ["16 questions", question({ questions: Array.from({ length: 16 }, (_, i) => ({ id: `q${i}`, question: "?" })) }), true],
    ["33 options", question({ questions: [{ id: "q", question: "?", options: Array.from({ length: 33 }, (_, i) => ({ label: `o${i}` })) }] }), false],
    ["repeated option labels", question({ questions: [{ id: "q", question: "?", options: [{ label: "A" }, { label: "A" }] }] }), false],
    ["a secret question", question({ questions: [{ id: "q", question: "?", isSecret: true }] }), false],
    ["more than 64 KiB of questions", question({ questions: Array.from({ length: 9 }, (_, i) => ({ id: `q${i}`, question: "x".repeat(7_500) })) }), false],
    ["no expiry", question({ expiresAt: undefined }), false],
  ])("%s → %s", (_name, request, valid) => {
    expect(readQuestionRequest(request) !== null).toBe(valid);
  });
  it("needs a parent and a question for a delegated approval", () => {
    const approval = { ...base, approvalId: "ap", question: "Run?" };
    expect(readDelegatedApproval(approval)).not.toBeNull();
    expect(readDelegatedApproval({ ...approval, parentSessionId: undefined })).toBeNull();
    expect(readDelegatedApproval({ ...approval, question: "x".repeat(16_001) })).toBeNull();
  });
});

describe("registries", () => {
  const request = readDelegatedApproval({ ...base, approvalId: "ap", question: "Run?" })!;
  const full = (closed: number): Registry<typeof request> => {
    let registry: Registry<typeof request> = new Map();
    for (let index = 0; index < MAX_ENTRIES; index += 1) registry = addRequest(registry, `id${index}`, request, NOW);
    for (let index = 0; index < closed; index += 1) registry = resolve(registry, `id${index}`, "child", "t-1", "answered");
    return registry;
  };
  it("drops a new request when 128 open entries are held", () => {
    expect(addRequest(full(0), "new", request, NOW).has("new")).toBe(false);
  });
  it("makes room from the oldest closed entries", () => {
    const next = addRequest(full(2), "new", request, NOW);
    expect(next.has("new")).toBe(true);
    expect(next.has("id0")).toBe(false);
    expect(next.has("id1")).toBe(true);
    expect(next.size).toBe(MAX_ENTRIES);
  });
  it("a resolved event for an unknown id leaves a closed stub, so a late request is not shown", () => {
    const stub = resolve<typeof request>(new Map(), "late", "child", "t-1", "timed_out");
    const after = addRequest(stub, "late", request, NOW);
    expect(isOpen(after.get("late")!, NOW)).toBe(false);
  });
  it("a resolved event for another turn changes nothing", () => {
    const registry = addRequest(new Map(), "ap", request, NOW);
    expect(resolve(registry, "ap", "child", "t-2", "answered")).toBe(registry);
  });
  it("a snapshot interrupts what it no longer lists", () => {
    const registry = addRequest(addRequest(new Map(), "a", request, NOW), "b", request, NOW);
    const next = applyPending(registry, [{ id: "b", request }], NOW);
    expect(next.get("a")?.outcome).toBe("interrupted");
    expect(next.get("b")?.outcome).toBeUndefined();
  });
});

describe("question answers", () => {
  const single: Question = { id: "q", question: "?", options: [{ label: "A" }, { label: "B" }], isOther: true };
  const multi: Question = { ...single, multiSelect: true, options: Array.from({ length: 32 }, (_, i) => ({ label: `o${i}` })) };
  const build = (q: Question, state: AnswerState) => buildAnswers([q], new Map([[q.id, state]]));

  it("single-select replaces the selection and builds one answer", () => {
    const state = chooseOption(single, chooseOption(single, EMPTY_ANSWER, "A"), "B");
    expect(build(single, state)).toEqual({ ok: true, answers: { q: { answers: ["B"] } } });
  });
  it("a blank own answer on a single-select question cannot be sent", () => {
    const state = toggleOwnAnswer(single, chooseOption(single, EMPTY_ANSWER, "A"));
    expect(state.selected).toEqual([]);
    expect(build(single, state)).toEqual({ ok: false, error: "invalid" });
  });
  it("32 selections and an own answer is the limit error; an own answer equal to a label counts once", () => {
    const all = multi.options!.reduce((state, option) => chooseOption(multi, state, option.label), EMPTY_ANSWER);
    expect(build(multi, { ...all, useCustom: true, custom: "mine" })).toEqual({ ok: false, error: "limit" });
    const some = chooseOption(multi, EMPTY_ANSWER, "o1");
    expect(build(multi, { ...some, useCustom: true, custom: " o1 " })).toEqual({ ok: true, answers: { q: { answers: ["o1"] } } });
  });
  it("an answer over 4,000 units is the limit error, and an unknown label is invalid", () => {
    const open: Question = { id: "q", question: "?" };
    expect(build(open, { ...EMPTY_ANSWER, custom: "x".repeat(4_001) })).toEqual({ ok: false, error: "limit" });
    expect(build(single, { ...EMPTY_ANSWER, selected: ["Z"] })).toEqual({ ok: false, error: "invalid" });
  });
});

describe("QuestionReplySender", () => {
  const reply = { questionId: QID, sessionId: "child", turnId: "t-1", answers: { q: { answers: ["A"] } } };
  it("reuses the command id for the same reply, takes a new one for a changed reply, and locks after success", async () => {
    let n = 0;
    const sender = new QuestionReplySender(() => `c${++n}`);
    const sent: string[] = [];
    const fail = async (r: { commandId: string }) => { sent.push(r.commandId); throw new Error("lost"); };
    await expect(sender.send(reply, fail)).rejects.toThrow();
    await expect(sender.send(reply, fail)).rejects.toThrow();
    await expect(sender.send({ ...reply, answers: { q: { answers: ["B"] } } }, fail)).rejects.toThrow();
    expect(sent).toEqual(["c1", "c1", "c2"]);
    const deliver = vi.fn(async () => {});
    expect(await sender.send({ ...reply, cancelled: true }, deliver)).toBe(true);
    expect(deliver).toHaveBeenCalledWith(expect.objectContaining({ answers: {}, cancelled: true, commandId: "c3" }));
    expect(await sender.send(reply, deliver)).toBe(false);
  });
});

describe("DelegatedApprovalSender", () => {
  const request = readDelegatedApproval({ ...base, approvalId: "ap", question: "Run?" })!;
  it("keeps the first decision and its command id, and refuses a second submission", async () => {
    const sender = new DelegatedApprovalSender(() => "cmd", () => NOW);
    const deliver = vi.fn(async () => {});
    deliver.mockRejectedValueOnce(new Error("lost"));
    await expect(sender.send(request, true, deliver)).rejects.toThrow("lost");
    await expect(sender.send(request, false, deliver)).rejects.toThrow("Retry the original decision.");
    await sender.send(request, true, deliver);
    expect(deliver).toHaveBeenLastCalledWith({ approvalId: "ap", sessionId: "child", turnId: "t-1", allow: true, commandId: "cmd" }, false);
    await expect(sender.send(request, true, deliver)).rejects.toThrow("The execution approval was already submitted.");
  });
  it.each([
    ["an expired request", { ...request, expiresAt: "2025-01-01T00:00:00Z" }, true],
    ["a decision that is not a boolean", request, "yes"],
  ])("refuses %s", async (_name, req, allow) => {
    const sender = new DelegatedApprovalSender(() => "cmd", () => NOW);
    await expect(sender.send(req, allow, async () => {})).rejects.toThrow("The execution approval is unavailable.");
  });
  it("refuses a new approval when 128 unsettled records exist", async () => {
    const sender = new DelegatedApprovalSender(() => "cmd", () => NOW);
    const fail = async () => { throw new Error("lost"); };
    for (let index = 0; index < 128; index += 1) {
      await expect(sender.send({ ...request, approvalId: `a${index}` }, true, fail)).rejects.toThrow("lost");
    }
    await expect(sender.send({ ...request, approvalId: "new" }, true, fail)).rejects.toThrow("The execution approval limit was reached.");
  });
});

describe("mergePendingApprovals", () => {
  const approval = (id: string, change: Partial<ApprovalItem> = {}): ApprovalItem => ({ kind: "approval", approvalId: id, question: "?", allowAlways: false, ...change });
  it("drops unlisted open approvals, keeps answers from before, and adds what is still wanted", () => {
    const loaded = [approval("gone"), approval("kept"), approval("old-answered", { answered: "deny" })];
    const previous = [approval("kept", { answered: "allow" }), approval("prev-only", { answered: "deny" }), approval("want", { taskApprovalCommandId: "c" })];
    const pending = [{ approvalId: "kept", question: "?", allowAlways: false }, { approvalId: "want", question: "New?", allowAlways: true }];
    expect(mergePendingApprovals(loaded, previous, pending, null, "s")).toEqual([
      approval("kept", { answered: "allow" }),
      approval("old-answered", { answered: "deny" }),
      approval("prev-only", { answered: "deny" }),
      approval("want", { question: "New?", allowAlways: true, taskApprovalCommandId: "c" }),
    ]);
  });
  it("without a pending list, wants the approval of this session's running task", () => {
    const task = { sessionId: "s", state: "waiting", approval: { id: "t-ap", question: "Go?", allowAlways: "true" } };
    expect(mergePendingApprovals([], [], null, task, "s")).toEqual([approval("t-ap", { question: "Go?" })]);
    expect(mergePendingApprovals([], [], null, { ...task, sessionId: "other" }, "s")).toEqual([]);
  });
});
