// The selected conversation: its agent in the header, the read-only notice,
// the error line and the transcript.

import { useEffect } from "react";
import { agentDisplayName, agentSubtitle } from "../../../ui/portrait/agentNames";
import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import { conversationAgent } from "../../model/agents/mainAgent";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { WindowState } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { CONVERSATION_TEXTS } from "./conversationTexts";
import { TalkView } from "../talk/TalkView";
import type { AgentEntry } from "../../model/agents/agentRecords";
import { useStore } from "./useStore";
import { DockHeaderActions } from "../dock/DockHeaderActions";
import { useDockModel } from "../dock/DockContext";
import "./conversation.css";

export interface ConversationPaneProps {
  readonly state: WindowState;
  readonly models: ConversationModels;
  readonly roster: readonly AgentEntry[];
}

export function ConversationPane({ state, models, roster }: ConversationPaneProps) {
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
  return (
    <div className="legacy-conversation-pane">
      {session ? (
        <header className="legacy-conversation-head">
          <AgentPortrait agentRef={agent?.ref ?? "main"} name={name} identity={agent?.identity} systemRole={agent?.systemRole} size="medium" />
          <span className="legacy-conversation-head-text">
            <strong>{name}</strong>
            <small>{(agent && agentSubtitle(agent)) || texts.yourColleague}</small>
          </span>
          {dock ? <DockHeaderActions dock={dock} locale={state.locale} /> : null}
          <button type="button" className="ui-button" disabled={conversations.creating} onClick={() => void models.conversations.startConversation(session.cwd, session.agentRef ?? "main")}>
            {texts.newTopic}
          </button>
        </header>
      ) : null}
      {view?.readOnly ? (
        <p className="legacy-read-only" role="note">
          {texts.readOnly} {view.readOnly}
        </p>
      ) : null}
      {view && sessionId ? <TalkView sessionId={sessionId} view={view} assistantName={name} state={state} conversations={models} /> : null}
    </div>
  );
}
