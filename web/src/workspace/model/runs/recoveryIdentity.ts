import type { Conversation } from "../../core/conversation";

const isFilled = (value: unknown): value is string => typeof value === "string" && value !== "";

// What "this run" means when the user puts a recovery offer aside.
export function recoveryIdentity(conversation: Conversation | null | undefined): string | null {
  if (!conversation) return null;
  if (isFilled(conversation.runId)) return `run:${conversation.runId}`;
  if (isFilled(conversation.taskId)) return `task:${conversation.taskId}`;
  if (isFilled(conversation.sessionId)) return `session:${conversation.sessionId}`;
  return null;
}
