import { describe, expect, it } from "vitest";
import { DelegatedReplies } from "./delegatedReplies";
import { TalkModel } from "./TalkModel";
import { fakeTalkClient } from "./testing/fakeTalkClient";
import { NO_WINDOW } from "./talkWindow";

const QID = "0f8fad5b-d9cb-469f-a165-70867728950e";
const waiting = { sessionId: "child", turnId: "t-1", parentSessionId: "parent", expiresAt: "2999-01-01T00:00:00Z" };

function setup(selected = "parent") {
  const model = new TalkModel();
  model.window = { ...NO_WINDOW, selectedSessionId: () => selected };
  const { fake, client } = fakeTalkClient({
    methods: ["external.question.reply", "external.approval.reply"],
    features: ["external.questions.v1", "external.delegated-interaction.v1"],
    events: ["external.question.request", "external.question.resolved", "external.approval.request", "external.approval.resolved"],
  });
  model.client = client;
  model.dispatch({ method: "external.question.request", ...waiting, questionId: QID, questions: [{ id: "q", question: "Which?" }] });
  model.dispatch({ method: "external.approval.request", ...waiting, approvalId: "ap", question: "Run?" });
  return { model, fake, replies: new DelegatedReplies(model) };
}

const reply = { questionId: QID, sessionId: "child", turnId: "t-1", answers: {}, cancelled: true, commandId: "c" };

describe("delegated replies", () => {
  it("a cancelled question is sent with cancelled true and closes once", async () => {
    const { model, fake, replies } = setup();
    await replies.replyQuestion(reply);
    expect(fake.replyExternalQuestion).toHaveBeenCalledWith(reply);
    expect(model.state.questions.get(QID)?.outcome).toBe("cancelled");
    await expect(replies.replyQuestion(reply)).rejects.toThrow("This question is no longer available in the current session.");
  });

  it("refuses a question of a conversation that is not in view, or of another turn", async () => {
    const { fake, replies } = setup("elsewhere");
    await expect(replies.replyQuestion(reply)).rejects.toThrow("no longer available");
    const other = setup();
    await expect(other.replies.replyQuestion({ ...reply, turnId: "t-2" })).rejects.toThrow("no longer available");
    expect(fake.replyExternalQuestion).not.toHaveBeenCalled();
  });

  it("answers a delegated approval once and marks it answered", async () => {
    const { model, fake, replies } = setup();
    const decision = { approvalId: "ap", sessionId: "child", turnId: "t-1", allow: true };
    await replies.replyApproval(decision);
    expect(fake.replyExternalApproval).toHaveBeenCalledWith(expect.objectContaining({ ...decision, commandId: expect.any(String) }));
    expect(model.state.delegatedApprovals.get("ap")?.outcome).toBe("answered");
    await expect(replies.replyApproval(decision)).rejects.toThrow("This execution approval is no longer available in the current conversation.");
  });

  it("a resolved event closes the card before the user answers", async () => {
    const { model, replies } = setup();
    model.dispatch({ method: "external.approval.resolved", approvalId: "ap", sessionId: "child", turnId: "t-1", outcome: "timed_out" });
    await expect(replies.replyApproval({ approvalId: "ap", sessionId: "child", turnId: "t-1", allow: true })).rejects.toThrow("no longer available");
  });

  it.each([
    ["its own session", { sessionId: "child", turnId: "t-1" }, "interrupted"],
    ["the session it continued in", { sessionId: "child-2", requestedSessionId: "child", turnId: "t-1" }, "interrupted"],
    ["another turn", { sessionId: "child", turnId: "t-2" }, undefined],
    ["another session", { sessionId: "other", turnId: "t-1" }, undefined],
  ])("an external turn's end in %s closes what it asked", (_name, end, outcome) => {
    const { model } = setup();
    model.dispatch({ method: "external.event.turn_end", ...end });
    expect(model.state.questions.get(QID)?.outcome).toBe(outcome);
    expect(model.state.delegatedApprovals.get("ap")?.outcome).toBe(outcome);
  });
});
