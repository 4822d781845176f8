// Whether a conversation waits for the user: then its dock stays beside it.
import { isOpen, type RegistryEntry } from "../cards/interactionRegistry";
import type { TalkState } from "../turns/talkState";

export function hasPendingInteraction(talk: TalkState, sessionId: string, now: number): boolean {
  const approval = (talk.transcripts.get(sessionId) ?? []).some(
    (item) => item.kind === "approval" && item.answered === undefined && !(item.expiresAt !== undefined && !(Date.parse(item.expiresAt) > now)),
  );
  if (approval) return true;
  const forThis = <R extends { readonly parentSessionId?: string; readonly sessionId: string; readonly turnId: string; readonly expiresAt: string }>(entry: RegistryEntry<R>) =>
    isOpen(entry, now) && (entry.request?.parentSessionId ?? entry.sessionId) === sessionId;
  return [...talk.questions.values()].some(forThis) || [...talk.delegatedApprovals.values()].some(forThis);
}
