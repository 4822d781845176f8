// Messages, answers and the other requests a group's user makes: one open
// send per group, recorded until it settles; a send whose outcome is open is
// checked with its receipt and never sent again on its own.

import type { RequestParams } from "../../core/client";
import { isChannelAgentId, MAX_MESSAGE_LENGTH, QUEUE_LIMIT, scopeText, unique } from "./channelIds";
import type { ChannelHost, OpenSend, ViewContext } from "./channelHost";
import { refreshIfShown } from "./channelLoading";
import { isRefusal, readAcceptance, readReceipt, type ChannelApproval } from "./channelRecords";
import { rememberPending } from "./channelSaved";
import { CHANNEL_ERROR, isActiveState } from "./channelViewState";
import { isAskText, speakPassedMessage } from "./speakPassed";

interface AnswerTarget {
  readonly agentId: string;
  readonly questionId: string;
}

export function submitDraft(host: ChannelHost, recipientIds: readonly string[]): Promise<void> {
  const conversation = host.view.channel;
  const asked = (conversation?.questions ?? []).filter((question) => recipientIds.includes(question.agentId));
  if (asked.length === 0) return send(host, recipientIds);
  if (asked.length > 1) return host.fail(CHANNEL_ERROR.pickOne);
  const question = asked[0]!;
  if (!host.supportsUserQuestions()) return host.fail(CHANNEL_ERROR.questionUnsupported);
  const text = host.view.draft.trim();
  if (text === "/continue") return host.fail(CHANNEL_ERROR.answerRequired);
  if (question.conversation.resumeAdmission?.allowed === false) return host.fail(CHANNEL_ERROR.resumeBudget);
  const target = { agentId: question.agentId, questionId: question.conversation.pendingQuestion.id };
  return dispatchMessage(host, [question.agentId], text, target, { preserveDraft: false, fromDraft: true });
}

// A plain send of the draft.
export function send(host: ChannelHost, recipientIds: readonly string[]): Promise<void> {
  return dispatchMessage(host, recipientIds, host.view.draft.trim(), null, { preserveDraft: false, fromDraft: true });
}

// An option picked on a question card.
export function answer(host: ChannelHost, agentId: string, questionId: string, text: string): Promise<void> {
  if (!host.supportsUserQuestions()) return host.fail(CHANNEL_ERROR.questionUnsupported);
  const question = host.view.channel?.questions?.find(
    (candidate) => candidate.agentId === agentId && candidate.conversation.pendingQuestion.id === questionId,
  );
  if (!question || text.trim() === "/continue") return host.fail(CHANNEL_ERROR.questionStale);
  if (question.conversation.resumeAdmission?.allowed === false) return host.fail(CHANNEL_ERROR.resumeBudget);
  return dispatchMessage(host, [agentId], text.trim(), { agentId, questionId }, { preserveDraft: true, fromDraft: false });
}

export async function speakPassed(host: ChannelHost, turnId: string, agentId: string, askText: string, context: ViewContext): Promise<void> {
  const { channel, scope, channelId, historyAnchor } = host.view;
  if (!host.supportsPass() || !channel) return;
  if (context.scope !== scope || context.channelId !== channelId || (context.historyAnchor ?? null) !== historyAnchor) return;
  if (!isChannelAgentId(agentId) || !channel.channel.memberIds.includes(agentId)) return;
  const turn = channel.turns.find((candidate) => candidate.id === turnId);
  const passed = turn?.replies.some(
    (reply) => reply.agentId === agentId && reply.state === "passed" && reply.passedBy === "prefilter" && reply.passReason === "role_unrelated",
  );
  if (!passed) return;
  const asked = channel.messages.find((message) => message.turnId === turnId && message.agentId === null && message.message.role === "user");
  const earlier = typeof asked?.message.content === "string" ? asked.message.content : null;
  if (earlier === null || !isAskText(askText)) return;
  const message = speakPassedMessage(agentId, askText, earlier);
  await dispatchMessage(host, [agentId], message, null, { preserveDraft: true, fromDraft: false });
}

export async function verifyPending(host: ChannelHost): Promise<void> {
  const channelId = host.view.channelId;
  if (channelId === null) return;
  const key = host.keyOf(channelId);
  const open = host.pending.get(key);
  if (open?.state !== "unknown") return;
  const expected = { workspaceId: host.workspaceId, generation: host.generation, channelId, requestId: open.requestId };
  let state: "accepted" | "rejected" | "unknown" | null = null;
  try {
    state = readReceipt(await host.request("workspace.channels.receipt", { channelId, requestId: open.requestId }), expected);
  } catch {
    state = null;
  }
  if (host.pending.get(key) !== open) return;
  if (state === "accepted") {
    settleSend(host, key, channelId, open, "");
    void refreshIfShown(host, channelId);
  } else if (state === "rejected") {
    // The Core says it never took the message: the draft stays and the
    // user may send again.
    settleSend(host, key, channelId, open, CHANNEL_ERROR.sendFailed, { keepDraft: true });
    void refreshIfShown(host, channelId);
  } else {
    host.showFor(key, CHANNEL_ERROR.sendUnknown);
  }
}

export async function pauseQuestion(host: ChannelHost, agentId: string, questionId: string): Promise<void> {
  const { channel, channelId } = host.view;
  if (!host.supportsUserQuestions() || !channel || channelId === null || isActiveState(channel)) return;
  const key = host.keyOf(channelId);
  if (host.pending.has(key) || host.pausing.has(key)) return;
  const open = channel.questions?.some((q) => q.agentId === agentId && q.conversation.pendingQuestion.id === questionId);
  if (!open) return;
  host.pausing.add(key);
  host.update({});
  try {
    await host.request("workspace.channels.pause-question", { channelId, agentId, questionId });
  } catch {
    host.showFor(key, CHANNEL_ERROR.pauseUnknown);
  } finally {
    host.pausing.delete(key);
    host.update({});
    void refreshIfShown(host, channelId);
  }
}

export async function cancel(host: ChannelHost): Promise<void> {
  const channelId = host.view.channelId;
  if (channelId === null) return;
  try {
    await host.request("workspace.channels.cancel", { channelId });
  } catch {
    host.showFor(host.keyOf(channelId), CHANNEL_ERROR.cancelFailed);
  }
  await refreshIfShown(host, channelId);
}

export async function respond(host: ChannelHost, card: ChannelApproval, approved: boolean): Promise<void> {
  const { channel, channelId, scope } = host.view;
  if (!channel || channelId === null || card.channelId !== channelId) return;
  if (scopeText(card.workspaceId, card.resourceGeneration) !== scope) return;
  if (!channel.approvals.some((listed) => listed.id === card.id) || host.approvals.has(card.id)) return;
  host.approvals.add(card.id);
  try {
    await host.request("workspace.approval.respond", { approvalId: card.id, approved });
  } catch {
    host.showFor(host.keyOf(channelId), CHANNEL_ERROR.approvalFailed);
  } finally {
    host.approvals.delete(card.id);
  }
  await refreshIfShown(host, channelId);
}

async function dispatchMessage(
  host: ChannelHost,
  recipientIds: readonly string[],
  text: string,
  answer: AnswerTarget | null,
  flags: { preserveDraft: boolean; fromDraft: boolean },
): Promise<void> {
  const { channel, channelId } = host.view;
  if (!channel || channelId === null || text === "" || text.length > MAX_MESSAGE_LENGTH) return;
  const key = host.keyOf(channelId);
  if (host.view.saving || host.pausing.has(key) || host.pending.has(key) || host.queueActions.has(key)) return;
  const usableQueue = host.canQueue(channel);
  if (isActiveState(channel) && (!usableQueue || answer)) return;
  if (usableQueue && (channel.pendingCount ?? 0) >= QUEUE_LIMIT) return host.fail(CHANNEL_ERROR.queueFull);
  if (!answer && (channel.questions ?? []).some((question) => recipientIds.includes(question.agentId))) {
    return host.fail(CHANNEL_ERROR.answerRequired);
  }
  const targets = answer ? [answer.agentId] : unique(recipientIds);
  const open: OpenSend = {
    scope: host.view.scope,
    body: text,
    requestId: host.newId(),
    recipientIds: targets,
    state: "sending",
    preserveDraft: flags.preserveDraft,
    isAnswer: answer !== null,
    fromDraft: flags.fromDraft,
  };
  host.pending.set(key, open);
  rememberPending(host, open.scope, channelId, open);
  host.historyAnchors.set(key, null);
  host.update({ historyAnchor: null, error: "" });

  const method = answer ? "workspace.channels.answer" : "workspace.channels.send";
  const params: RequestParams = answer
    ? { channelId, message: text, requestId: open.requestId, agentId: answer.agentId, questionId: answer.questionId }
    : { channelId, message: text, requestId: open.requestId, recipientIds: [...targets] };
  const expected = { workspaceId: host.workspaceId, generation: host.generation, channelId, requestId: open.requestId };
  try {
    const accepted = readAcceptance(await host.request(method, params), expected, { usable: usableQueue, isAnswer: answer !== null });
    if (accepted.queued) host.queued.set(key, { requestId: open.requestId, position: accepted.position! });
    else if (accepted.queued === false) host.queued.delete(key);
    settleSend(host, key, channelId, open, "");
    void refreshIfShown(host, channelId);
  } catch (failure) {
    if (host.pending.get(key) !== open) return;
    if (isRefusal(failure)) {
      settleSend(host, key, channelId, open, CHANNEL_ERROR.sendFailed, { keepDraft: true });
    } else {
      open.state = "unknown";
      host.showFor(key, CHANNEL_ERROR.sendUnknown);
    }
  }
}

function settleSend(host: ChannelHost, key: string, channelId: string, open: OpenSend, error: string, options: { keepDraft?: boolean } = {}): void {
  host.pending.delete(key);
  rememberPending(host, open.scope, channelId, null);
  const draft = host.drafts.get(key) ?? "";
  const clears = !options.keepDraft && !open.preserveDraft && (!open.isAnswer || open.fromDraft) && draft.trim() === open.body;
  if (clears) host.drafts.set(key, "");
  if (host.view.channelId !== null && host.keyOf(host.view.channelId) === key) host.update({ draft: host.drafts.get(key) ?? "", error });
  else host.update({});
}
