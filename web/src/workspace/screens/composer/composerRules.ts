// When the composer may send, what Enter does, and how an attached file
// reference joins the draft.

import type { Conversation, PendingInteraction } from "../../core/conversation";
import type { ScheduleDraft } from "../../../ui/schedulePhrase/parseScheduleText";

export interface ComposerFacts {
  readonly loaded: boolean;
  readonly agentActive: boolean;
  readonly hasConnection: boolean;
  readonly runtimeBlocked: boolean;
  readonly questionPending: boolean;
  readonly draft: string;
  readonly sending: boolean;
  readonly runtimeChanging: boolean;
  readonly running: boolean;
  readonly pendingUnknown: boolean;
  readonly connected: boolean;
}

export const MAX_DRAFT_WITH_ATTACHMENT = 24_000;

export const isRunning = (conversation: Pick<Conversation, "state"> | null | undefined) =>
  conversation?.state === "running" || conversation?.state === "draining";

export function canSend(f: ComposerFacts): boolean {
  return (
    f.loaded &&
    f.agentActive &&
    f.hasConnection &&
    (!f.runtimeBlocked || f.questionPending) &&
    f.draft.trim() !== "" &&
    !f.sending &&
    !f.runtimeChanging &&
    !f.running &&
    !f.pendingUnknown &&
    f.connected
  );
}

export function openAsyncQuestions(conversation: Conversation | null | undefined, supported: boolean): PendingInteraction[] {
  if (!supported || !conversation) return [];
  return (conversation.pendingInteractions ?? []).filter(
    (interaction) => interaction.kind === "ask_user_question" && interaction.delivery === "async",
  );
}

// While the run goes on, a single open asynchronous question takes the draft.
export function answeredQuestion(conversation: Conversation | null | undefined, open: readonly PendingInteraction[]): string | null {
  return conversation?.state === "running" && open.length === 1 ? open[0]!.requestId : null;
}

export type Submit =
  | { readonly kind: "answerAsync"; readonly requestId: string }
  | { readonly kind: "schedule"; readonly draft: ScheduleDraft }
  | { readonly kind: "answer" }
  | { readonly kind: "send" }
  | { readonly kind: "none" };

export interface SubmitContext {
  readonly asyncRequestId: string | null;
  readonly schedulesSupported: boolean;
  readonly colleagueSelected: boolean;
  readonly readSchedule: (text: string) => ScheduleDraft | null;
}

export function decideSubmit(f: ComposerFacts, context: SubmitContext): Submit {
  if (context.asyncRequestId !== null) {
    return f.draft.trim() !== "" && f.connected ? { kind: "answerAsync", requestId: context.asyncRequestId } : { kind: "none" };
  }
  if (!canSend(f)) return { kind: "none" };
  if (!f.questionPending && context.schedulesSupported && context.colleagueSelected) {
    const draft = context.readSchedule(f.draft);
    if (draft) return { kind: "schedule", draft };
  }
  return f.questionPending ? { kind: "answer" } : { kind: "send" };
}

export type PrimaryButton = "stop" | "verify" | "send";

export function primaryButton(running: boolean, pendingUnknown: boolean): PrimaryButton {
  return running ? "stop" : pendingUnknown ? "verify" : "send";
}

// The path on a line of its own after the draft; null when that would make
// the draft too long.
export function draftWithAttachment(draft: string, path: string): string | null {
  const next = `${draft.replace(/\s+$/u, "")}\n${path}\n`;
  return next.length > MAX_DRAFT_WITH_ATTACHMENT ? null : next;
}
