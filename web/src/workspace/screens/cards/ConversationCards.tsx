// The cards of the selected conversation in the main screen: its pending
// approvals, the blocking question, the recovery card, and the asynchronous
// questions above the composer. Each answers through the model.

import { useMemo } from "react";
import { approvalTarget } from "../../model/conversationActions";
import { diagnosticText as stageDiagnosticText } from "../../model/runs/runBreakdown";
import { selectedAgent } from "../../model/keys";
import { runtimeLabel } from "../shared/labels";
import type { ConversationCardsSlotProps } from "../shared/slotProps";
import { ApprovalCard, type ApprovalResponder } from "./ApprovalCard";
import { offeredRuntimes, pendingApprovals } from "./approvalRules";
import { AsyncQuestionCards } from "./AsyncQuestionCards";
import { QuestionCard } from "./QuestionCard";
import { openAsyncQuestions, readBlockingQuestion } from "./questionRules";
import { RecoveryCard } from "./RecoveryCard";
import { useNow } from "../../../ui/time/useNow";
import { useWaitReading } from "../wait/useWaitState";
import { showsFailure } from "../wait/waitActions";
import { runtimeBinding } from "./versionStatus";
import "./cards.css";

// The tasks board's clock: an expired approval leaves at its next tick.
const CLOCK_TICK_MS = 15_000;

type Props = Pick<ConversationCardsSlotProps, "model" | "view" | "disconnected" | "scope" | "openSettings"> & {
  readonly focusComposer: () => void;
};

function runtimeOptionOf(options: readonly unknown[] | undefined, runtimeId: string | null): Record<string, unknown> | null {
  const found = (options ?? []).find((option) => (option as { id?: unknown }).id === runtimeId);
  return (found as Record<string, unknown> | undefined) ?? null;
}

export function ConversationCards({ model, view, disconnected, scope, openSettings, focusComposer }: Props) {
  const now = useNow(CLOCK_TICK_MS);
  const wait = useWaitReading(model);
  // The wait status already shows a run failure with its own actions.
  const failureShown = wait ? showsFailure(wait.conversation, wait.report) : false;
  const workspace = view.workspace;
  const agents = workspace?.agents;
  const responder = useMemo<ApprovalResponder | null>(
    () =>
      workspace && {
        respond: (card, approved, draft) => model.respond(approvalTarget(workspace, card), approved, draft),
        runtimes: offeredRuntimes(workspace.runtimeOptions),
        agents: agents ?? [],
        platform: model.runtimePlatform(),
      },
    [model, workspace, agents],
  );
  if (!workspace || !responder) return null;
  const { conversation } = workspace;
  const agent = selectedAgent(workspace);
  const runtimeId = agent?.runtime?.id ?? null;
  const option = runtimeOptionOf(workspace.runtimeOptions, runtimeId);
  const running = conversation.state === "running" || conversation.state === "draining";
  const disabled = disconnected || view.sending || view.runtimeChanging || view.pendingUnknown;
  const question = readBlockingQuestion(conversation.pendingQuestion);
  const asyncQuestions = openAsyncQuestions(conversation.pendingInteractions);
  const loginSource = typeof option?.loginSource === "string" ? option.loginSource : null;
  const fingerprint = option?.use === "confirm_update" && typeof option.fingerprint === "string" ? option.fingerprint : null;
  const runtimeUpdate =
    model.supportsRuntimeForm() && fingerprint && agent
      ? { label: runtimeLabel(agent), version: typeof option?.version === "string" ? option.version : "" }
      : null;

  const confirmUpdate = async () => {
    if (!agent || !runtimeId || !fingerprint) return;
    const result = await model.applyRuntimeForm(agent, { runtimeId, confirm: { fingerprint, loginSource: loginSource ?? "host" } });
    if (!result.failed) await model.send(true);
  };

  return (
    <>
      {pendingApprovals(workspace, now).map((card) => (
        <ApprovalCard
          key={`${scope}:${card.id}`}
          card={card}
          responder={responder}
          disabled={disconnected}
          onRestoreArchived={model.supportsAgentArchive() ? (archived) => model.setAgentArchived(archived, false).then(() => undefined) : undefined}
        />
      ))}
      {question && (
        <QuestionCard
          key={`${scope}:${question.id}`}
          question={question}
          conversation={conversation}
          disabled={disabled}
          supported={model.supportsUserQuestions()}
          onAnswer={(id, text) => void model.answer(id, text)}
          onPause={(id) => void model.pauseQuestion(id)}
          onRepair={() => openSettings("connections")}
          onTypeAnswer={focusComposer}
        />
      )}
      {!failureShown && (
      <RecoveryCard
        conversation={conversation}
        disabled={disabled}
        continueDisabled={disconnected || view.runtimeBlocked || running}
        dismissedIdentity={view.dismissedRecoveryIdentity}
        runtimeId={runtimeId}
        loginSource={loginSource}
        binding={runtimeBinding((workspace as { runtimes?: unknown }).runtimes, runtimeId)}
        runtimeUpdate={runtimeUpdate}
        stageDiagnostic={wait?.report ? stageDiagnosticText(wait.report, wait.timing) : null}
        onContinue={() => void model.send(true)}
        onRepair={() => openSettings("connections")}
        onDismiss={model.dismissRecovery}
        onLogin={() => openSettings("runtimes")}
        onRuntimeSettings={() => openSettings("runtimes")}
        onRescan={() => void model.detectRuntimes().catch(() => undefined)}
        onNewSession={model.supportsNativeSessions() && conversation.nativeSession ? () => void model.newNativeSession() : undefined}
        onConfirmUpdate={runtimeUpdate ? () => void confirmUpdate() : undefined}
      />
      )}
      {asyncQuestions.length > 0 && (
        <AsyncQuestionCards
          questions={asyncQuestions}
          disabled={disconnected}
          onAnswer={(requestId, text) => void model.answerAsync(requestId, text)}
          onTypeAnswer={focusComposer}
        />
      )}
    </>
  );
}
