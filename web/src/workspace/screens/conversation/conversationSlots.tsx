// The conversation screens in the main screen's slots: the transcript, what
// stands under it (the message being sent, the draft answer, the schedule
// card, the wait status) and the composer footer.

import { useLayoutEffect, useMemo, useSyncExternalStore } from "react";
import type { JsonObject } from "../../../lib/json";
import { selectedAgent } from "../../model/keys";
import type { WorkspaceThemeSettings } from "../../model/WorkspaceThemeSettings";
import { Composer } from "../composer/Composer";
import { ScheduleCardView } from "../composer/ScheduleCardView";
import { ColleagueAvatar } from "../shared/ColleagueAvatar";
import { agentDisplayName, runtimeLabel } from "../shared/labels";
import type { ComposerSlotProps, ConversationCardsSlotProps, TranscriptSlotProps } from "../shared/slotProps";
import { AssistantDraft } from "../transcript/AssistantDraft";
import { SendingMessage } from "../transcript/SendingMessage";
import { Transcript } from "../transcript/Transcript";
import { WaitStatusLine } from "../wait/WaitStatusLine";
import { deferredComponent } from "../../../ui/lazy/deferredComponent";

// Approval, question and recovery cards are rare in a first view, so their
// code loads on first use. Cards that arrive after the thread was laid out
// keep it at its end while the user follows it.
const ConversationCards = deferredComponent<ConversationCardsSlotProps>(() =>
  import("../cards/ConversationCards").then(({ ConversationCards: Cards }) => {
    function LoadedConversationCards(props: ConversationCardsSlotProps) {
      const { follow } = props;
      useLayoutEffect(() => follow(), [follow]);
      return <Cards {...props} />;
    }
    return LoadedConversationCards;
  }),
);

/** Fetches the cards' code ahead of their first use. */
export const preloadConversationCards = () => ConversationCards.preload();

const noPreferences = { subscribe: () => () => {}, getSnapshot: () => null };

// Tool work in full and timing diagnostics, as the user set them in Appearance.
function useDisplayPreferences(theme: WorkspaceThemeSettings | null) {
  const store = theme ?? noPreferences;
  const state = useSyncExternalStore(store.subscribe, store.getSnapshot);
  const settings = state?.settings;
  return {
    detailed: settings?.executionDetails === "detailed" && settings.collapseDetails !== true,
    alwaysShowTimingDiagnostics: settings?.alwaysShowTimingDiagnostics === true,
  };
}

export function TranscriptSlot({ model, view, disconnected, historyOffset, openAgent, theme }: TranscriptSlotProps) {
  const workspace = view.workspace;
  const display = useDisplayPreferences(theme);
  const agent = selectedAgent(workspace);
  // The reports are checked once per view, not at every render.
  const stages = useMemo(() => (workspace ? model.runtimeStageReports() : []), [model, workspace]);
  const history = useMemo(() => workspace?.conversation.history.slice(historyOffset) ?? [], [workspace, historyOffset]);
  if (!workspace) return null;
  const { conversation } = workspace;
  const activeAgent = (agentId: string) => {
    if (workspace.agents.some((entry) => entry.agentId === agentId && entry.state === "active")) openAgent(agentId);
  };
  return (
    <Transcript
      // A new conversation starts from its newest rows again.
      key={`${workspace.workspaceId}:${workspace.selectedAgentId}:${conversation.sessionId ?? ""}`}
      history={history}
      agent={agent}
      avatar={<ColleagueAvatar agent={agent} />}
      media={model}
      detailed={display.detailed}
      alwaysShowTimingDiagnostics={display.alwaysShowTimingDiagnostics}
      onOpenAgent={activeAgent}
      historyOffset={historyOffset}
      conversation={conversation}
      contextCompactions={(conversation.contextCompactions ?? []) as readonly JsonObject[]}
      messageTimings={conversation.messageTimings}
      stages={stages}
      onExportStage={(report) => model.exportRuntimeDiagnostic(report)}
      stageDisabled={disconnected || view.loading}
    />
  );
}

export function ConversationCardsSlot(props: ConversationCardsSlotProps) {
  const { model, view, disconnected, scope, openSettings, follow } = props;
  const workspace = view.workspace;
  const agent = selectedAgent(workspace);
  // A deleted colleague's conversation is kept to read: nothing in it acts or waits.
  if (!workspace || agent?.state === "archived") return null;
  const name = agentDisplayName(agent) || "Tavo";
  return (
    <>
      <SendingMessage model={model} />
      {!disconnected && <AssistantDraft model={model} agent={agent} avatar={<ColleagueAvatar agent={agent} />} follow={follow} />}
      <ScheduleCardView
        model={model}
        scope={scope}
        agentId={view.agentId}
        colleagueName={name}
        colleagueSelected={agent?.kind === "colleague"}
      />
      <ConversationCards {...props} />
      <WaitStatusLine
        key={`${scope}:${workspace.conversation.sessionId ?? ""}`}
        model={model}
        agentName={name}
        runtimeLabel={agent ? runtimeLabel(agent) : ""}
        disabled={disconnected}
        onOpenRuntimeSettings={() => openSettings("runtimes")}
      />
    </>
  );
}

export function ComposerSlot({ model, disconnected, scope, focusRef, showNotice, openInspector }: ComposerSlotProps) {
  return (
    <Composer
      model={model}
      disconnected={disconnected}
      scope={scope}
      focusRef={focusRef}
      showNotice={showNotice}
      openInspector={openInspector ?? undefined}
    />
  );
}
