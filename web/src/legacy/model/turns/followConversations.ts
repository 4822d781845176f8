// A conversation opened or resumed from the engine's history becomes the
// talk model's transcript, keeping what the user answered and what is still
// waiting to be accepted.
import type { JsonObject } from "../../../lib/json";
import { mergePendingApprovals } from "../cards/mergePendingApprovals";
import type { ConversationsModel, ConversationView } from "../conversations/ConversationsModel";
import type { TalkModel } from "./TalkModel";
import { withEntry } from "./talkState";
import type { ApprovalItem, Transcript } from "./transcriptItems";

/** The loaded history, with the previous approvals merged and unaccepted messages at the end. */
export function rebuiltTranscript(loaded: Transcript, previous: Transcript, task: JsonObject | null, sessionId: string, pending: Parameters<typeof mergePendingApprovals>[2] = null): Transcript {
  const waiting = previous.filter((item) => item.kind === "user" && item.pendingId !== undefined);
  const merged = mergePendingApprovals(loaded, previous, pending, task, sessionId);
  // Without the engine's list, a request this connection received (as from
  // the snapshot after a reconnect) is still waiting: a turn's end would
  // have closed it.
  const live = pending
    ? []
    : previous.filter(
        (item): item is ApprovalItem =>
          item.kind === "approval" &&
          item.answered === undefined &&
          !merged.some((kept) => kept.kind === "approval" && kept.approvalId === item.approvalId),
      );
  return [...merged, ...live, ...waiting];
}

export function followConversations(conversations: ConversationsModel, talk: TalkModel): () => void {
  const seen = new Map<string, ConversationView>();
  const take = () => {
    for (const [sessionId, view] of conversations.getSnapshot().views) {
      const before = seen.get(sessionId);
      seen.set(sessionId, view);
      if (before?.items === view.items) continue;
      const task = view.task ? ({ ...view.task, sessionId } as unknown as JsonObject) : null;
      talk.setTranscript(sessionId, rebuiltTranscript(view.items, talk.transcriptOf(sessionId), task, sessionId));
      if (task && !talk.state.taskStates.has(sessionId)) talk.patch({ taskStates: withEntry(talk.state.taskStates, sessionId, task) });
      talk.markResumed(sessionId, view.resumed);
    }
  };
  take();
  return conversations.subscribe(take);
}
