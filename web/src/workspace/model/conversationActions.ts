// Answers to a working colleague besides sending: approvals, cancel,
// questions and a new native session. Each is guarded so that a second
// click while one is in flight sends nothing, and none is ever resent.

import { CAPABILITY } from "../core/capabilities";
import { MessageKeyError, WorkspaceRpcWaitExpiredError } from "../core/errors";
import { readNativeSessionReset } from "../core/methodResults";
import type { WorkspaceView } from "../core/workspaceView";
import { conversationKey, selectedAgent } from "./keys";
import { recoveryIdentity } from "./runs/recoveryIdentity";
import type { ModelHost } from "./modelHost";
import { errorFields } from "./modelView";
import { NOTICE, SEND_NOTICE } from "./notices";
import { isRefusal } from "./refusal";
import { isActive, send } from "./sendRoad";

// The approval as the screen saw it: the view it was shown in, and its id.
export interface ApprovalTarget {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly agentId: string;
  readonly id: string;
  readonly kind?: string;
}

export function approvalTarget(view: WorkspaceView, approval: { readonly id: string; readonly kind?: string }): ApprovalTarget {
  return {
    workspaceId: view.workspaceId,
    resourceGeneration: view.resourceGeneration,
    agentId: view.selectedAgentId,
    id: approval.id,
    ...(approval.kind === undefined ? {} : { kind: approval.kind }),
  };
}

const NATIVE_RUNTIMES = ["codex", "pi", "claude"];

function scoped(view: WorkspaceView) {
  return { workspaceId: view.workspaceId, expectedGeneration: view.resourceGeneration, agentId: view.selectedAgentId };
}

export function answer(host: ModelHost, questionId: string, text: string): Promise<void> {
  const question = host.getSnapshot().workspace?.conversation.pendingQuestion;
  if (question?.id !== questionId) {
    host.patch({ error: SEND_NOTICE.questionStale });
    return Promise.resolve();
  }
  return send(host, false, { questionId, message: text });
}

export function answerDraft(host: ModelHost): Promise<void> {
  const { workspace, draft } = host.getSnapshot();
  const question = workspace?.conversation.pendingQuestion;
  if (!question) return Promise.resolve();
  return send(host, false, { questionId: question.id, message: draft, fromDraft: true });
}

export function dismissRecovery(host: ModelHost): void {
  const view = host.getSnapshot().workspace;
  if (!view) return;
  const identity = recoveryIdentity(view.conversation);
  if (identity === null) return;
  host.conversations.dismissedRecovery.set(conversationKey(view), identity);
  host.patch({ dismissedRecoveryIdentity: identity });
}

export async function respond(host: ModelHost, approval: ApprovalTarget, approved: boolean, draft?: unknown): Promise<void> {
  const view = host.getSnapshot().workspace;
  const belongs =
    view !== null &&
    approval.workspaceId === view.workspaceId &&
    approval.agentId === view.selectedAgentId &&
    approval.resourceGeneration === view.resourceGeneration &&
    (view.approvals ?? []).some((entry) => entry.id === approval.id);
  if (!view || !belongs) return;
  const guard = JSON.stringify([view.workspaceId, view.resourceGeneration, approval.id]);
  const decisions = host.conversations.approvalDecisions;
  if (decisions.has(guard)) return;
  decisions.add(guard);
  const epoch = host.epoch;
  const carriesDraft = approved && draft !== undefined && (approval.kind === undefined || approval.kind === "agent_create");
  try {
    await host.call("workspace.approval.respond", {
      workspaceId: view.workspaceId,
      expectedGeneration: view.resourceGeneration,
      approvalId: approval.id,
      approved,
      ...(carriesDraft ? { draft } : {}),
    });
    if (host.epoch === epoch) void host.refresh();
  } catch (failure) {
    if (host.epoch !== epoch) return;
    if (failure instanceof WorkspaceRpcWaitExpiredError) {
      host.patch({ syncNotice: SEND_NOTICE.approvalPending });
      void host.refresh();
    } else {
      host.patch(errorFields(failure));
    }
  } finally {
    decisions.delete(guard);
  }
}

export async function cancel(host: ModelHost): Promise<void> {
  host.preview.clear();
  const view = host.getSnapshot().workspace;
  const runId = view?.conversation.runId;
  if (!view || typeof runId !== "string" || runId === "") return;
  const epoch = host.epoch;
  try {
    await host.call("workspace.session.cancel", { ...scoped(view), runId });
    if (host.epoch === epoch) void host.refresh();
  } catch (failure) {
    if (host.epoch !== epoch) return;
    if (failure instanceof WorkspaceRpcWaitExpiredError) {
      host.patch({ syncNotice: SEND_NOTICE.cancelPending });
      void host.refresh();
    } else {
      host.patch(errorFields(failure));
    }
  }
}

export async function pauseQuestion(host: ModelHost, questionId: string): Promise<void> {
  const snapshot = host.getSnapshot();
  const view = snapshot.workspace;
  if (!view || view.conversation.pendingQuestion?.id !== questionId) return;
  if (!host.has(CAPABILITY.userInteraction) || snapshot.sending || snapshot.pendingUnknown) return;
  const key = conversationKey(view);
  const pauses = host.conversations.questionPauses;
  if (pauses.has(key)) return;
  pauses.add(key);
  host.patch({ sending: true, error: "" });
  try {
    await host.call("workspace.session.pause-question", { ...scoped(view), questionId });
  } catch (failure) {
    if (host.key() === key) host.patch(isRefusal(failure) ? errorFields(failure) : { error: SEND_NOTICE.pauseUnknown });
  } finally {
    pauses.delete(key);
    if (host.key() === key) {
      host.patch({ sending: false });
      void host.refresh();
    }
  }
}

export async function answerAsync(host: ModelHost, requestId: string, text: string, fromComposer = false): Promise<void> {
  const view = host.getSnapshot().workspace;
  const message = text.trim();
  if (!view || message === "" || message === "/continue" || !host.has(CAPABILITY.interaction)) return;
  const open = (view.conversation.pendingInteractions ?? []).some(
    (entry) => entry.kind === "ask_user_question" && entry.delivery === "async" && entry.requestId === requestId,
  );
  if (!open) return host.patch({ error: SEND_NOTICE.questionStale });
  const key = conversationKey(view);
  const guard = `${key}:${requestId}`;
  const answers = host.conversations.asyncAnswers;
  if (answers.has(guard)) return;
  answers.add(guard);
  try {
    await host.call("workspace.session.answer-async", { ...scoped(view), questionId: requestId, message });
    const drafts = host.conversations.drafts;
    if (fromComposer && (drafts.get(key) ?? "").trim() === message) {
      drafts.delete(key);
      if (host.key() === key) host.patch({ draft: "" });
    }
  } catch (failure) {
    if (host.key() === key) host.patch(isRefusal(failure) ? errorFields(failure) : { error: SEND_NOTICE.asyncUnknown });
  } finally {
    answers.delete(guard);
    if (host.key() === key) void host.refresh();
  }
}

function nativeResetAllowed(host: ModelHost, view: WorkspaceView): boolean {
  const snapshot = host.getSnapshot();
  const { conversation } = view;
  const session = conversation.nativeSession;
  const key = conversationKey(view);
  const state = host.conversations;
  return (
    !!session &&
    host.has(CAPABILITY.nativeSession) &&
    NATIVE_RUNTIMES.includes(session.runtimeId) &&
    session.runtimeId === selectedAgent(view)?.runtime?.id &&
    !snapshot.sending &&
    !snapshot.pendingUnknown &&
    !state.runtimeChanges.has(key) &&
    !state.pendingSends.has(key) &&
    !state.nativeResets.has(key) &&
    !isActive(conversation) &&
    !conversation.pendingQuestion &&
    (conversation.pendingInteractions ?? []).length === 0
  );
}

export async function newNativeSession(host: ModelHost): Promise<void> {
  const view = host.getSnapshot().workspace;
  if (!view || !nativeResetAllowed(host, view)) return;
  const session = view.conversation.nativeSession!;
  const key = conversationKey(view);
  const epoch = host.epoch;
  const requestId = host.nonce();
  const reset = { requestId, state: "sending" as "sending" | "unknown" };
  const state = host.conversations;
  state.nativeResets.set(key, reset);
  host.patch({ error: "", syncNotice: "" });
  const still = () => host.epoch === epoch && host.key() === key;
  try {
    const answer = await host.call("workspace.session.new", {
      ...scoped(view),
      expectedRevision: view.conversation.revision,
      expectedNativeRevision: session.revision,
      requestId,
      approved: true,
    });
    const done = readNativeSessionReset(answer, requestId, session.revision);
    if (!done) throw new MessageKeyError(SEND_NOTICE.invalidReceipt);
    if (state.nativeResets.get(key) === reset) state.nativeResets.delete(key);
    state.nativeReady.set(key, done.revision);
    const identity = recoveryIdentity(view.conversation);
    if (identity !== null) state.dismissedRecovery.set(key, identity);
    if (!still()) return;
    host.patch({ sending: false, pendingUnknown: false });
    await host.refresh();
    if (still()) host.patch({ syncNotice: NOTICE.nativeNewReady });
  } catch (failure) {
    if (state.nativeResets.get(key) !== reset) return;
    if (isRefusal(failure)) {
      state.nativeResets.delete(key);
      if (host.key() === key) host.patch({ sending: false, pendingUnknown: false, error: SEND_NOTICE.resetRejected });
      return;
    }
    reset.state = "unknown";
    if (host.key() !== key) return;
    host.patch({ pendingUnknown: true, syncNotice: NOTICE.nativeResetUnknown });
    void host.refresh();
  }
}
