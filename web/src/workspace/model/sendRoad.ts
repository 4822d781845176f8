// Sending, resuming and answering. A send carries a fresh request id; when
// its fate is open it is never sent again: the Core is asked, read-only, for
// a receipt of that id, and the message stays until the receipt settles it.

import { CAPABILITY } from "../core/capabilities";
import type { Conversation } from "../core/conversation";
import { MessageKeyError, WorkspaceRpcWaitExpiredError } from "../core/errors";
import { isObject } from "../../lib/json";
import { readRunStart } from "../core/methodResults";
import { readSendReceipt } from "../core/sendReceipt";
import type { WorkspaceView } from "../core/workspaceView";
import { connectionFailureReason } from "./runs/conversationReadings";
import type { PendingSendState, SendMethod } from "./conversationState";
import { conversationKey, waitScope } from "./keys";
import { recoveryIdentity } from "./runs/recoveryIdentity";
import type { ModelHost } from "./modelHost";
import { errorFields } from "./modelView";
import { NOTICE, SEND_NOTICE } from "./notices";
import { isRefusal } from "./refusal";

export interface AnswerInput {
  readonly questionId: string;
  readonly message: string;
  readonly fromDraft?: boolean;
}

export const ACTIVE_STATES: readonly string[] = ["running", "draining"];

export function isActive(conversation: Conversation): boolean {
  return ACTIVE_STATES.includes(conversation.state);
}

// Attempts already seen in this conversation, so the new wait does not
// mistake one of them for its own.
function knownAttemptIds(conversation: Conversation): string[] {
  const ids: string[] = [];
  for (const list of [conversation.runtimeStages, conversation.messageTimings]) {
    for (const item of list ?? []) {
      if (isObject(item) && typeof item.attemptId === "string") ids.push(item.attemptId);
    }
  }
  return ids;
}

function busy(host: ModelHost, key: string): boolean {
  const state = host.conversations;
  return (
    state.runtimeChanges.has(key) ||
    state.nativeResets.has(key) ||
    state.pendingSends.has(key) ||
    state.questionPauses.has(key)
  );
}

// Stops with a shown error; `null` when the send may go ahead.
function refusalBeforeSending(host: ModelHost, view: WorkspaceView, answer: AnswerInput | undefined): string | null {
  const { conversation } = view;
  if (!answer && host.getSnapshot().runtimeBlocked) return SEND_NOTICE.runBlocked;
  if (!view.connections?.defaultConnectionId) {
    return host.syntheticOnly ? SEND_NOTICE.syntheticRequired : SEND_NOTICE.connectionRequired;
  }
  const question = conversation.pendingQuestion;
  if (question && answer?.questionId !== question.id) return SEND_NOTICE.answerRequired;
  if (answer && (!question || !host.has(CAPABILITY.userInteraction))) return SEND_NOTICE.questionUnsupported;
  return null;
}

export async function send(host: ModelHost, resume = false, answer?: AnswerInput): Promise<void> {
  const snapshot = host.getSnapshot();
  const view = snapshot.workspace;
  if (!view) return;
  const key = conversationKey(view);
  if (busy(host, key) || snapshot.sending || isActive(view.conversation)) return;

  const early = refusalBeforeSending(host, view, answer);
  if (early) return host.patch({ error: early });

  const text = answer ? answer.message.trim() : resume ? "/continue" : snapshot.draft.trim();
  if (text === "") return;
  if (answer && text === "/continue") return host.patch({ error: SEND_NOTICE.answerRequired });

  const { conversation } = view;
  const isResume = resume || text === "/continue" || answer !== undefined;
  if (isResume && connectionFailureReason(conversation) !== null) return host.patch({ error: SEND_NOTICE.resumeConnection });
  if (isResume && conversation.resumeAdmission?.allowed === false) return host.patch({ error: SEND_NOTICE.resumeBudget });

  const method: SendMethod = answer
    ? "workspace.session.answer"
    : isResume
      ? "workspace.session.resume"
      : "workspace.session.send";
  const requestId = host.nonce();
  const payload = {
    workspaceId: view.workspaceId,
    expectedGeneration: view.resourceGeneration,
    agentId: view.selectedAgentId,
    message: text,
    requestId,
    ...(answer ? { questionId: answer.questionId } : { source: "ui" }),
  };
  const plain = method === "workspace.session.send";
  const state = host.conversations;
  let dismissed = snapshot.dismissedRecoveryIdentity;
  if (plain) {
    dismissed = recoveryIdentity(conversation);
    if (dismissed === null) state.dismissedRecovery.delete(key);
    else state.dismissedRecovery.set(key, dismissed);
  }
  const scope = waitScope(view);
  host.waitClock.begin(scope, requestId, knownAttemptIds(conversation));
  if (plain) host.optimistic = { waitScope: scope, requestId, historyStart: conversation.history.length, text };
  host.preview.begin(key, host.epoch, requestId);
  const pending: PendingSendState = {
    method,
    message: text,
    state: "sending",
    fromDraft: answer?.fromDraft === true,
    payload,
    waitScope: scope,
  };
  state.pendingSends.set(key, pending);
  // The new session is in use now.
  const readyNotice = state.nativeReady.delete(key) && snapshot.syncNotice === NOTICE.nativeNewReady;
  host.patch({
    ...(readyNotice ? { syncNotice: "" } : {}),
    sending: true,
    pendingUnknown: false,
    error: "",
    ...(plain ? { dismissedRecoveryIdentity: dismissed } : {}),
  });

  try {
    const started = readRunStart(await host.call(method, payload));
    if (!started) throw new MessageKeyError(SEND_NOTICE.invalidReceipt);
    host.waitClock.accept(scope, requestId, started.runId);
    if (started.runId !== undefined) host.preview.runKnown(requestId, started.runId);
    if (state.pendingSends.get(key) === pending) state.pendingSends.delete(key);
    clearSentDraft(host, key, pending);
    if (host.key() === key) {
      host.patch({ sending: false, pendingUnknown: false, draft: state.drafts.get(key) ?? "" });
      void host.refresh();
    }
  } catch (failure) {
    if (state.pendingSends.get(key) !== pending) return;
    if (isRefusal(failure)) {
      state.pendingSends.delete(key);
      host.waitClock.refuse(scope, requestId);
      if (host.key() === key) host.patch({ sending: false, pendingUnknown: false, ...errorFields(failure) });
      return;
    }
    host.waitClock.unknown(scope, requestId);
    pending.state = "unknown";
    if (host.key() === key) {
      host.patch({ sending: false, pendingUnknown: true, error: "", syncNotice: SEND_NOTICE.acceptancePending });
    }
    if (failure instanceof WorkspaceRpcWaitExpiredError) await checkReceipt(host, key);
  }
}

// The message stays in the composer until the Core has it.
function clearSentDraft(host: ModelHost, key: string, pending: PendingSendState): void {
  if (pending.method === "workspace.session.answer" && !pending.fromDraft) return;
  const drafts = host.conversations.drafts;
  if ((drafts.get(key) ?? "").trim() === pending.message) drafts.delete(key);
}

export async function verifyPending(host: ModelHost): Promise<void> {
  const key = host.key();
  if (key === "") return;
  const state = host.conversations;
  if (state.nativeResets.get(key)?.state === "unknown") return host.refresh();
  if (state.pendingSends.get(key)?.state === "unknown") return checkReceipt(host, key);
}

async function checkReceipt(host: ModelHost, key: string): Promise<void> {
  const state = host.conversations;
  const pending = state.pendingSends.get(key);
  if (!pending) return;
  const { workspaceId, expectedGeneration, agentId, requestId } = pending.payload;
  try {
    const answer = await host.call("workspace.session.receipt", { workspaceId, expectedGeneration, agentId, requestId });
    if (state.pendingSends.get(key) !== pending) return;
    const receipt = readSendReceipt(answer);
    const matches =
      receipt !== null &&
      receipt.workspaceId === workspaceId &&
      receipt.agentId === agentId &&
      receipt.resourceGeneration === expectedGeneration &&
      receipt.requestId === requestId;
    if (!receipt || !matches) throw new MessageKeyError(SEND_NOTICE.invalidReceipt);
    if (receipt.state === "unknown") {
      if (host.key() === key) host.patch({ syncNotice: SEND_NOTICE.receiptPending });
      return;
    }
    state.pendingSends.delete(key);
    const accepted = receipt.state === "accepted";
    const current = host.key() === key;
    if (current && accepted) host.waitClock.accept(pending.waitScope, requestId, receipt.runId);
    if (current && !accepted) host.waitClock.refuse(pending.waitScope, requestId);
    if (accepted) clearSentDraft(host, key, pending);
    if (!current) return;
    host.patch({ sending: false, pendingUnknown: false, draft: state.drafts.get(key) ?? "", error: "", syncNotice: "" });
    await host.refresh();
    if (!accepted && host.key() === key) host.patch({ error: SEND_NOTICE.requestRejected });
  } catch (failure) {
    if (host.key() !== key || state.pendingSends.get(key) !== pending) return;
    const shown = failure instanceof WorkspaceRpcWaitExpiredError ? { error: "" } : errorFields(failure);
    host.patch({ syncNotice: SEND_NOTICE.receiptUnavailable, ...shown });
  }
}
