// The contact directory of the active Space in the chat sidebar: a click
// opens the agent's latest conversation, or starts one in its home.

import { useMemo } from "react";
import type { AgentEntry } from "../../model/agents/agentRecords";
import { contactDirectory, type Contact } from "../../model/agents/contactDirectory";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import { isVisibleConversation } from "../../model/conversations/conversationSpace";
import { personalWorkspace } from "../../model/conversations/companyAccess";
import { conversationAgent } from "../../model/agents/mainAgent";
import { conversationPreview } from "../../model/transcript/conversationPreview";
import type { SessionRecord } from "../../model/window/engineRecords";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { ContactSections } from "./ContactSections";
import { NewChatMenu } from "./NewChatMenu";
import { useStore } from "./useStore";

export interface ContactListProps {
  readonly model: LegacyWindowModel;
  readonly state: WindowState;
  readonly models: ConversationModels;
  readonly roster: readonly AgentEntry[];
  readonly engineCwd: string;
  readonly home: string;
}

export function ContactList({ model, state, models, roster, engineCwd, home }: ContactListProps) {
  const { views, creating } = useStore(models.conversations);
  const spaceId = model.activeSpaceId();
  const listed = useMemo(
    () => state.sessions.filter((session) => session.spaceId === spaceId && session.source !== "gateway" && isVisibleConversation(session)),
    [state.sessions, spaceId],
  );
  const contacts = useMemo(() => contactDirectory(roster, listed, state.searchText), [listed, state.searchText, roster]);
  const previews = useMemo(() => {
    const found = new Map<string, string>();
    for (const [id, view] of views) found.set(id, conversationPreview(view.items));
    return found;
  }, [views]);
  const open = (contact: Contact<SessionRecord>) => {
    model.setSearchText("");
    void models.agentConversations.openAgentConversation(contact.agent.ref, contact.latest?.cwd || contact.agent.home || engineCwd);
  };
  // A chat from the people list: the agent's latest listed conversation, wherever it lies.
  const chat = (agent: AgentEntry) => {
    const latest = contactDirectory([agent], listed, "")[0]?.latest;
    void models.agentConversations.openAgentConversation(agent.ref, latest?.cwd || agent.home || engineCwd);
  };
  const selected = state.sessions.find((session) => session.id === state.activeSessionId);
  const personal = state.spaceDirectory?.spaces.find((space) => space.id === spaceId)?.kind !== "organization";
  const selectedAgent = selected ? conversationAgent(roster, selected.agentRef) : null;
  // In the agent's home, else the conversation's folder, the personal workspace or the engine's folder.
  const freshTopic = selected
    ? () => {
        const folder = selectedAgent?.home || selected.cwd || personalWorkspace(home) || engineCwd;
        void models.agentConversations.startFreshTopic(selected.agentRef || "main", folder);
      }
    : null;
  const canCreate = models.agentConversations.available();
  return (
    <>
      <NewChatMenu
        locale={state.locale}
        busy={creating}
        personal={personal}
        agents={roster}
        onChat={chat}
        onFreshTopic={freshTopic}
        onCreateColleague={canCreate ? () => void models.agentConversations.startColleagueCreation() : null}
        onManualHire={() => models.agents.openCustomHire()}
      />
      <ContactSections contacts={contacts} locale={state.locale} unread={state.unseenResults} previews={previews} onOpen={open} onDetails={(contact) => models.agents.openDetails(contact.agent.ref)} />
    </>
  );
}
