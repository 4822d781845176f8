// The talking part of a conversation: the transcript as the engine streams
// it, the cards that wait for the user, the queue, the context meter and
// the composer.
import { useCallback, useEffect, useMemo, useRef, type ReactNode } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { supportsAgentDelegatedInteraction, supportsExternalDelegatedInteraction, supportsTaskApprovals } from "../../engine/capabilities";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { ConversationView } from "../../model/conversations/ConversationsModel";
import type { TaskState } from "../../model/transcript/taskState";
import type { ApprovalChoice } from "../../model/turns/approvalAnswers";
import { followConversations } from "../../model/turns/followConversations";
import { applyReadOnlyRule } from "../../model/turns/talkModels";
import type { ApprovalItem } from "../../model/turns/transcriptItems";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import type { ComposerKit } from "../composer/useComposerKit";
import { ConversationComposer } from "./ConversationComposer";
import { SessionTranscript } from "../conversation/SessionTranscript";
import { useStore } from "../conversation/useStore";
import { Composer } from "./Composer";
import { ContextMeter } from "./ContextMeter";
import { DelegatedInteractionCards } from "./DelegatedInteractionCards";
import { LegacyApprovalCard } from "./LegacyApprovalCard";
import { QueueStrip } from "./QueueStrip";
import { useTalkModels } from "./TalkContext";
import { TaskApprovalStatus } from "./TaskApprovalStatus";
import { useFrameStore } from "./useFrameStore";
import { useFollowBottom } from "./useFollowBottom";
import { sendTexts } from "../../model/turns/sendTexts";
import { localTexts } from "../../model/window/localTexts";
import { CONVERSATION_TEXTS } from "../conversation/conversationTexts";
import { talkTexts } from "./talkTexts";
import "./talk.css";

export interface TalkViewProps {
  readonly sessionId: string;
  readonly view: ConversationView;
  readonly assistantName: string;
  readonly assistantPortrait?: ReactNode;
  readonly state: WindowState;
  readonly conversations: ConversationModels;
  readonly kit: ComposerKit;
  readonly window: LegacyWindowModel;
}

export function TalkView(props: TalkViewProps) {
  const models = useTalkModels();
  const { sessionId, view, assistantName, assistantPortrait, state } = props;
  if (!models) return <SessionTranscript sessionId={sessionId} items={view.items} busy={false} assistantName={assistantName} assistantPortrait={assistantPortrait} taskState={view.task} displayMode={state.executionView} />;
  return <TalkPanels {...props} />;
}

function TalkPanels({ sessionId, view, assistantName, assistantPortrait, state, conversations, kit, window }: TalkViewProps) {
  const models = useTalkModels()!;
  const { t, locale } = useT();
  const talk = useFrameStore(models.talk);
  const scroll = useRef<HTMLDivElement>(null);
  const client = models.talk.client;

  useEffect(() => followConversations(conversations.conversations, models.talk), [conversations, models]);
  useEffect(() => {
    applyReadOnlyRule(models, (id) => Boolean(conversations.conversations.view(id)?.readOnly));
    models.talk.agentsChanged = (id) => void conversations.agents.loadAgents({ sessionId: id }).catch(() => undefined);
  }, [models, conversations]);
  useEffect(() => {
    models.history.t = t;
  }, [models, t]);

  const { stagedDraft } = useStore(conversations.conversations);
  const takeStaged = useCallback(() => conversations.conversations.takeStagedDraft(sessionId), [conversations, sessionId]);
  const busy = talk.busy.has(sessionId);
  const isBusy = useCallback((id: string) => models.talk.state.busy.has(id), [models]);
  const readOnly = view.readOnly !== null;
  const items = talk.transcripts.get(sessionId) ?? view.items;
  const follow = useFollowBottom(scroll, sessionId, items);
  const taskState = (talk.taskStates.get(sessionId) as TaskState | undefined) ?? view.task;
  const taskApprovalSupported = supportsTaskApprovals(client);
  const connected = client?.connected === true;

  const onApproval = useCallback(
    (approvalId: string, choice: ApprovalChoice, commandId: string | undefined, cardSession: string) =>
      cardSession === sessionId ? models.approvals.answerApproval(sessionId, approvalId, choice, commandId) : models.actions.refuse(sendTexts(locale).approvalInactive),
    [models, sessionId, locale],
  );
  const renderApproval = useCallback(
    (item: ApprovalItem) => <LegacyApprovalCard key={item.approvalId} item={item} taskApprovalSupported={taskApprovalSupported} readOnly={readOnly} sessionId={sessionId} disabled={!connected} onApproval={onApproval} />,
    [taskApprovalSupported, readOnly, sessionId, connected, onApproval],
  );
  const onRewind = useCallback(
    (index: number) => {
      if (models.talk.state.busy.has(sessionId) || !globalThis.confirm(t("rewindConfirm"))) return;
      void models.history.rewindConversation(sessionId, index);
    },
    [models, sessionId, t],
  );
  const onContinueTask = useCallback((phrase: string) => void models.actions.continueTask(sessionId, phrase), [models, sessionId]);
  const onDecision = useCallback((option: string) => models.actions.sendDecision(sessionId, option), [models, sessionId]);

  const delegated = supportsAgentDelegatedInteraction(client) || supportsExternalDelegatedInteraction(client);
  const activeSpace = state.spaceDirectory?.spaces.find((space) => space.id === state.spaceDirectory?.activeId);
  const cards = useMemo(
    () =>
      delegated ? (
        <DelegatedInteractionCards
          activeSessionId={sessionId}
          personal={activeSpace?.kind !== "organization"}
          disabled={!connected || readOnly}
          questions={talk.questions}
          approvals={talk.delegatedApprovals}
          onQuestionReply={(reply) => models.delegated.replyQuestion(reply)}
          onApprovalReply={(reply) => models.delegated.replyApproval(reply)}
        />
      ) : null,
    [delegated, sessionId, activeSpace?.kind, connected, readOnly, talk.questions, talk.delegatedApprovals, models],
  );
  const taskApproval = talk.taskApprovals.get(sessionId);

  return (
    <div className="talk-view" data-busy={busy || undefined}>
      <SessionTranscript
        sessionId={sessionId}
        scrollRef={scroll}
        assistantPortrait={assistantPortrait}
        items={items}
        busy={busy}
        assistantName={assistantName}
        taskState={taskState}
        displayMode={state.executionView}
        interactionCards={cards}
        renderApproval={renderApproval}
        onRewind={readOnly ? undefined : onRewind}
        onContinueTask={readOnly ? undefined : onContinueTask}
        onDecision={readOnly ? undefined : onDecision}
      />
      <div className="talk-dock">
        {follow.behind ? (
          <button type="button" className="ui-button talk-jump" onClick={follow.jump}>
            {talkTexts(locale).jumpToNew}
          </button>
        ) : null}
        {talk.errorText ? (
          <div className="legacy-error-line" role="alert" data-talk-error>
            <span>{talk.errorText}</span>
            <button type="button" className="ui-button" onClick={() => models.actions.dismissError()}>
              {localTexts(CONVERSATION_TEXTS, locale === "en" ? "en" : "zh").dismissError}
            </button>
          </div>
        ) : null}
        {taskApproval ? <TaskApprovalStatus state={taskApproval} sessionId={sessionId} canRevoke={!readOnly} onRevoke={(id, commandId) => models.approvals.revokeTaskApproval(id, commandId)} /> : null}
        <QueueStrip queued={talk.queued.get(sessionId) ?? []} busy={busy} onRetry={(index) => void models.send.retryQueued(sessionId, index)} onCancel={(index) => models.send.cancelQueued(sessionId, index)} />
        <ContextMeter meter={talk.contextMeters.get(sessionId)} busy={busy} onCompact={() => void models.history.compactConversation(sessionId)} />
        <ConversationComposer kit={kit} window={window} conversations={conversations} sessionId={sessionId} model={state.sessions.find((entry) => entry.id === sessionId)?.model ?? ""} locale={locale === "en" ? "en" : "zh"} readOnly={readOnly} busy={isBusy} colleagueName={assistantName} failure={models.talk.failures.get(sessionId) ?? null}>
          {(blocked, gate) => (
            <Composer key={sessionId} models={models} drafts={kit.drafts} mentions={kit.mentions} sources={kit.attachments.sources} sessionId={sessionId} busy={busy} readOnly={readOnly} blocked={blocked} gate={gate} stagedWaiting={stagedDraft?.sessionId === sessionId} takeStaged={takeStaged} />
          )}
        </ConversationComposer>
      </div>
    </div>
  );
}
