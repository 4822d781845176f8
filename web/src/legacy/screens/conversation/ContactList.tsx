// The contact directory of the active Space in the chat sidebar: a click
// opens the agent's latest conversation, or starts one in its home.

import { useMemo } from "react";
import type { AgentEntry } from "../../model/agents/agentRecords";
import { contactDirectory, type Contact } from "../../model/agents/contactDirectory";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import { isVisibleConversation } from "../../model/conversations/conversationSpace";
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
}

export function ContactList({ model, state, models, roster, engineCwd }: ContactListProps) {
  const { views, creating } = useStore(models.conversations);
  const spaceId = model.activeSpaceId();
  const contacts = useMemo(() => {
    const listed = state.sessions.filter((session) => session.spaceId === spaceId && session.source !== "gateway" && isVisibleConversation(session));
    return contactDirectory(roster, listed, state.searchText);
  }, [state.sessions, state.searchText, roster, spaceId]);
  const previews = useMemo(() => {
    const found = new Map<string, string>();
    for (const [id, view] of views) found.set(id, conversationPreview(view.items));
    return found;
  }, [views]);
  const open = (contact: Contact<SessionRecord>) => {
    model.setSearchText("");
    if (contact.latest) model.openSession(contact.latest.id);
    else void models.conversations.startConversation(contact.agent.home || engineCwd, contact.agent.ref);
  };
  const selected = state.sessions.find((session) => session.id === state.activeSessionId);
  const personal = state.spaceDirectory?.spaces.find((space) => space.id === spaceId)?.kind !== "organization";
  const freshTopic = selected ? () => void models.conversations.startConversation(selected.cwd, selected.agentRef ?? "main") : null;
  return (
    <>
      <NewChatMenu locale={state.locale} busy={creating} personal={personal} onFreshTopic={freshTopic} onManualHire={() => models.agents.openCustomHire()} />
      <ContactSections contacts={contacts} locale={state.locale} unread={state.unseenResults} previews={previews} onOpen={open} onDetails={(contact) => models.agents.openDetails(contact.agent.ref)} />
    </>
  );
}
