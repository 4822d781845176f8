// The selected conversation: its agent in the header, the read-only notice,
// the error line and the transcript.

import { useEffect, useMemo } from "react";
import { agentDisplayName, agentSubtitle } from "../../../ui/portrait/agentNames";
import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import { conversationAgent } from "../../model/agents/mainAgent";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { CONVERSATION_TEXTS } from "./conversationTexts";
import { ProjectAnchor } from "./ProjectAnchor";
import { TalkView } from "../talk/TalkView";
import type { AgentEntry } from "../../model/agents/agentRecords";
import { useStore } from "./useStore";
import { DismissedAgentNotice } from "../agents/DismissedAgentNotice";
import { ENTRY_TEXTS } from "../agents/entryTexts";
import { DockHeaderActions } from "../dock/DockHeaderActions";
import { useDockModel } from "../dock/DockContext";
import { CodingLinkButton } from "../external/link/CodingLinkButton";
import { useConversationKit } from "../talk/useConversationKit";
import "./conversation.css";

export interface ConversationPaneProps {
  readonly state: WindowState;
  readonly models: ConversationModels;
  readonly roster: readonly AgentEntry[];
  readonly engineCwd: string;
  readonly window: LegacyWindowModel;
}

export function ConversationPane({ state, models, roster, engineCwd, window }: ConversationPaneProps) {
  const kit = useConversationKit(window, models);
  const texts = localTexts(CONVERSATION_TEXTS, state.locale);
  const dock = useDockModel();
  const conversations = useStore(models.conversations);
  const sessionId = state.activeSessionId;
  const session = state.sessions.find((entry) => entry.id === sessionId);
  const view = sessionId ? conversations.views.get(sessionId) : undefined;

  useEffect(() => {
    if (sessionId && !models.conversations.view(sessionId)) void models.conversations.openSession(sessionId);
  }, [sessionId, models]);

  const agent = conversationAgent(roster, session?.agentRef);
  const name = agent ? agentDisplayName(agent) : "Tavo";
  const portrait = (size: "small" | "medium") => (
    <AgentPortrait agentRef={agent?.ref ?? "main"} name={name} identity={agent?.identity} systemRole={agent?.systemRole} size={size} />
  );
  // Kept while the agent stays, so the transcript's rows are not drawn again for nothing.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- what the portrait reads
  const replyPortrait = useMemo(() => portrait("small"), [agent, name]);
  return (
    <div className="legacy-conversation-pane">
      {session ? (
        <header className="legacy-conversation-head">
          <button
            type="button"
            className="legacy-conversation-person"
            aria-label={localTexts(ENTRY_TEXTS, state.locale).viewDetailsFor.replace("{name}", name)}
            onClick={() => models.agents.openDetails(agent?.ref ?? "main")}
          >
            {portrait("medium")}
            <span className="legacy-conversation-head-text">
              <strong>{name}</strong>
              <small>{(agent && agentSubtitle(agent)) || texts.yourColleague}</small>
            </span>
          </button>
          {dock ? <DockHeaderActions dock={dock} locale={state.locale} /> : null}
          <button type="button" className="ui-button" disabled={conversations.creating} onClick={() => void models.conversations.startConversation(session.cwd, session.agentRef ?? "main")}>
            {texts.newTopic}
          </button>
          <CodingLinkButton key={session.id} client={models.client} sessionId={session.id} personal={(state.spaceDirectory?.activeId ?? "personal") === "personal"} disabled={Boolean(view?.readOnly)} busy={false} locale={state.locale} />
        </header>
      ) : null}
      {session?.agentRef ? <DismissedAgentNotice agents={models.agents} agentRef={session.agentRef} locale={state.locale} /> : null}
      {session && state.zone === "projects" ? <ProjectAnchor session={session} locale={state.locale} models={models} roster={roster} engineCwd={engineCwd} /> : null}
      {view?.readOnly ? (
        <p className="legacy-read-only" role="note">
          {texts.readOnly} {view.readOnly}
        </p>
      ) : null}
      {view && sessionId ? <TalkView key={sessionId} sessionId={sessionId} view={view} assistantName={name} assistantPortrait={replyPortrait} state={state} conversations={models} kit={kit} window={window} /> : null}
    </div>
  );
}
