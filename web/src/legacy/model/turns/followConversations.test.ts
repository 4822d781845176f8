import { describe, expect, it } from "vitest";
import { Store } from "../../../lib/store";
import type { ConversationsModel, ConversationsState, ConversationView } from "../conversations/ConversationsModel";
import { followConversations } from "./followConversations";
import { TalkModel } from "./TalkModel";

const S = "s-1";
const view = (change: Partial<ConversationView> = {}): ConversationView => ({ items: [{ kind: "user", text: "hi" }], task: null, resumed: true, readOnly: null, ...change });

function setup() {
  const conversations = new (class extends Store<ConversationsState> {
    show(sessionId: string, shown: ConversationView) {
      this.setSnapshot({ ...this.getSnapshot(), views: new Map(this.getSnapshot().views).set(sessionId, shown) });
    }
  })({ views: new Map(), errorText: "", creating: false, stagedDraft: null });
  const talk = new TalkModel();
  const stop = followConversations(conversations as unknown as ConversationsModel, talk);
  return { conversations, talk, stop };
}

describe("followConversations", () => {
  it("takes a loaded history once, keeping answered approvals and unaccepted messages", () => {
    const { conversations, talk, stop } = setup();
    const loaded = view();
    conversations.show(S, loaded);
    expect(talk.transcriptOf(S)).toEqual([{ kind: "user", text: "hi" }]);
    expect(talk.resumed.has(S)).toBe(true);
    talk.push(S, { kind: "approval", approvalId: "a", question: "?", allowAlways: false, answered: "allow" });
    talk.push(S, { kind: "user", text: "queued", pendingId: "p-1" });
    // The same items again (a lapsed Space re-marks the view) change nothing.
    conversations.show(S, { ...loaded, readOnly: "lapsed", resumed: false });
    expect(talk.transcriptOf(S)).toHaveLength(3);
    conversations.show(S, view({ items: [{ kind: "user", text: "hi" }, { kind: "text", text: "hello" }], task: { state: "running", approval: { id: "b", question: "Run?" } } as never }));
    expect(talk.transcriptOf(S)).toEqual([
      { kind: "user", text: "hi" },
      { kind: "text", text: "hello" },
      { kind: "approval", approvalId: "a", question: "?", allowAlways: false, answered: "allow" },
      { kind: "approval", approvalId: "b", question: "Run?", allowAlways: false },
      { kind: "user", text: "queued", pendingId: "p-1" },
    ]);
    expect(talk.state.taskStates.get(S)).toMatchObject({ state: "running", sessionId: S });
    stop();
  });

  it("keeps a request that arrived before the conversation was opened, as from the snapshot after a reconnect", () => {
    const { conversations, talk, stop } = setup();
    const waiting = { kind: "approval", approvalId: "snap", question: "Deploy?", allowAlways: true, expiresAt: "2999-01-01T00:00:00Z" } as const;
    talk.push(S, waiting);
    conversations.show(S, view());
    expect(talk.transcriptOf(S)).toEqual([{ kind: "user", text: "hi" }, waiting]);
    stop();
  });
});
