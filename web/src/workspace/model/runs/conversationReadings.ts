// Readings derived from a conversation: the state the screens should treat
// it as being in, whether to offer recovery, and why its connection failed.

import type { Conversation } from "../../core/conversation";
import { recoveryIdentity } from "./recoveryIdentity";
import { isOneOf } from "./fieldChecks";
import {
  readsAsExhaustedCredit,
  readsAsRateLimit,
  speaksOfSpentAllowance,
  speaksOfUnsupportedModel,
} from "./providerMessage";
import { FAILURE_MARKER } from "./runtimeFailure";

export const CONNECTION_FAILURE_REASONS = [
  "connection_model_unavailable",
  "connection_auth_required",
  "connection_quota_exhausted",
  "connection_region_unavailable",
  "connection_recovery_unavailable",
] as const;

export type ConnectionFailureReason = (typeof CONNECTION_FAILURE_REASONS)[number];

type ConversationLike = Pick<Conversation, "state"> & { readonly taskState?: unknown };

export function effectiveState(conversation: ConversationLike): string {
  const { state, taskState } = conversation;
  if (taskState === "blocked" || taskState === "error" || taskState === "failed") return "blocked";
  if (taskState === "paused" && (state === "running" || state === "draining")) return "blocked";
  if (state === "error" || state === "failed") return "blocked";
  return state;
}

const RECOVERABLE_STATES = ["needs_recovery", "blocked", "cancelled", "interrupted"];

export function recoveryApplies(conversation: Conversation, dismissedIdentity: string | null | undefined): boolean {
  if (conversation.pendingQuestion) return false;
  if (!RECOVERABLE_STATES.includes(effectiveState(conversation))) return false;
  if (conversation.history.length === 0) return false;
  const identity = recoveryIdentity(conversation);
  return identity === null || identity !== dismissedIdentity;
}

// "[<label> error] <message>", the form a provider's error takes in a block reason.
const PROVIDER_ERROR = /^\[([^\]\r\n]{1,40})\]\s+([\s\S]*)$/;

function providerMessage(blockReason: string): string | null {
  const match = PROVIDER_ERROR.exec(blockReason);
  if (!match || !/ error$/i.test(match[1]!)) return null;
  const message = match[2]!;
  const cut = message.indexOf(" — ");
  return (cut < 0 ? message : message.slice(0, cut)).toLowerCase().replace(/\s+/g, " ").trim();
}

export function connectionFailureReason(conversation: Conversation): ConnectionFailureReason | null {
  const admitted = conversation.resumeAdmission?.reason;
  if (isOneOf(CONNECTION_FAILURE_REASONS, admitted)) return admitted;
  const blockReason = conversation.blockReason ?? "";
  if (blockReason.includes(FAILURE_MARKER) || conversation.state !== "blocked") return null;
  const message = providerMessage(blockReason);
  if (message === null) return null;

  if (/^429\b/.test(message) || readsAsRateLimit(message)) {
    return readsAsExhaustedCredit(message) ? "connection_quota_exhausted" : null;
  }
  if (/^402\b/.test(message) || speaksOfSpentAllowance(message)) return "connection_quota_exhausted";
  if (/^40[13]\b/.test(message)) return "connection_auth_required";
  if (/^404\b/.test(message) || speaksOfUnsupportedModel(message)) return "connection_model_unavailable";
  return null;
}
