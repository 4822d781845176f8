import { describe, expect, it } from "vitest";
import { ApprovalAnswers } from "./approvalAnswers";
import { TalkModel } from "./TalkModel";
import { fakeTalkClient } from "./testing/fakeTalkClient";
import { NO_WINDOW } from "./talkWindow";
import type { ApprovalItem } from "./transcriptItems";

const S = "s-1";
const LATER = new Date(Date.now() + 600_000).toISOString();
const GRANTED = { active: true, canRevoke: true, toolFamilies: ["bash"], expiresAt: LATER };
const offer: ApprovalItem = {
  kind: "approval",
  approvalId: "ap",
  question: "Run?",
  allowAlways: true,
  allowForTask: true,
  expiresAt: LATER,
  taskApproval: { toolFamily: "bash", summary: "Shell", durationMs: 900_000 },
};

function setup(selected: string | null = S) {
  const model = new TalkModel();
  let space = 0;
  model.window = { ...NO_WINDOW, selectedSessionId: () => selected, spaceGeneration: () => space };
  const { fake, client } = fakeTalkClient({
    methods: ["approval.reply", "session.task-approval.revoke"],
    features: ["task.approvals.v1"],
    events: ["event.task_approval_state"],
  });
  model.client = client;
  model.setTranscript(S, [offer]);
  const answers = new ApprovalAnswers(model);
  return { model, fake, answers, item: () => model.transcriptOf(S)[0] as ApprovalItem, switchSpace: () => (space += 1) };
}

describe("answerApproval", () => {
  it.each([
    ["allow", [true, false]],
    ["always", [true, true]],
    ["deny", [false, false]],
  ] as const)("%s sends allow/always %j and marks the card", async (choice, [allow, always]) => {
    const { answers, fake, item } = setup();
    await answers.answerApproval(S, "ap", choice);
    expect(fake.approvalReply).toHaveBeenCalledWith("ap", allow, always);
    expect(item().answered).toBe(choice);
  });

  it("does not mark the card when the Space switched while the answer was out", async () => {
    const { answers, fake, item, switchSpace } = setup();
    fake.approvalReply.mockImplementation(async () => {
      switchSpace();
      return {};
    });
    await answers.answerApproval(S, "ap", "allow");
    expect(item().answered).toBeUndefined();
  });

  it.each([
    ["another conversation is selected", "other", true, "The approval conversation is no longer active."],
    ["the engine is disconnected", S, false, "The Tavo engine disconnected, so the approval was not submitted. Reconnect and review it again."],
  ])("refuses when %s, and shows it in the error line", async (_name, selected, connected, text) => {
    const { answers, fake, model } = setup(selected);
    fake.connected = connected;
    await expect(answers.answerApproval(S, "ap", "allow")).rejects.toThrow(text);
    expect(model.state.errorText).toBe(text);
    expect(fake.approvalReply).not.toHaveBeenCalled();
  });

  it("a failed task choice keeps its command id, refuses other choices, and stores the confirmed state", async () => {
    const { answers, fake, item, model } = setup();
    fake.approveForTask.mockRejectedValueOnce(new Error("lost"));
    await expect(answers.answerApproval(S, "ap", "task", "cmd-1")).rejects.toThrow("lost");
    expect(item().taskApprovalCommandId).toBe("cmd-1");
    await expect(answers.answerApproval(S, "ap", "allow")).rejects.toThrow("The task permission result is uncertain.");
    await expect(answers.answerApproval(S, "ap", "task", "cmd-2")).rejects.toThrow("no longer available");
    fake.approveForTask.mockResolvedValueOnce({ taskApprovalState: GRANTED });
    await answers.answerApproval(S, "ap", "task", "cmd-1");
    expect(fake.approveForTask).toHaveBeenLastCalledWith("ap", S, "cmd-1");
    expect(item().answered).toBe("task");
    expect(model.state.taskApprovals.get(S)?.toolFamilies).toEqual(["bash"]);
  });

  it("an unconfirmed task state fails, and a newer permission event wins over a late reply", async () => {
    const { answers, fake, model } = setup();
    fake.approveForTask.mockResolvedValueOnce({ taskApprovalState: { active: true } });
    await expect(answers.answerApproval(S, "ap", "task", "c")).rejects.toThrow("was not confirmed");
    fake.approveForTask.mockImplementationOnce(async () => {
      model.dispatch({ method: "event.task_approval_state", sessionId: S, active: false, canRevoke: false, toolFamilies: [] });
      return { taskApprovalState: GRANTED };
    });
    await answers.answerApproval(S, "ap", "task", "c");
    expect(model.state.taskApprovals.has(S)).toBe(false);
  });
});

describe("revokeTaskApproval", () => {
  it("needs an active revocable state, and stores the inactive one the engine confirms", async () => {
    const { answers, fake, model } = setup();
    await expect(answers.revokeTaskApproval(S, "r")).rejects.toThrow("The task permission is not available in the current session.");
    model.dispatch({ method: "event.task_approval_state", sessionId: S, ...GRANTED });
    fake.revokeTaskApproval.mockResolvedValueOnce({ taskApprovalState: GRANTED });
    await expect(answers.revokeTaskApproval(S, "r")).rejects.toThrow("Task permission revocation was not confirmed.");
    fake.revokeTaskApproval.mockResolvedValueOnce({ taskApprovalState: { active: false, canRevoke: false, toolFamilies: [] } });
    await answers.revokeTaskApproval(S, "r");
    expect(fake.revokeTaskApproval).toHaveBeenLastCalledWith(S, "r");
    expect(model.state.taskApprovals.has(S)).toBe(false);
  });
});
