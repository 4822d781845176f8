// The sidebar's contact directory: each agent with its listed conversations,
// the most recently active first, filtered by the search box.

import { agentDisplayName, isRootAgent } from "../../../ui/portrait/agentNames";
import type { AgentEntry } from "./agentRecords";

export interface DirectoryConversation {
  readonly id: string;
  readonly title: string;
  readonly model?: string;
  readonly cwd?: string;
  readonly sourceName?: string;
  readonly agentRef?: string;
  readonly updatedAt: string;
}

export interface Contact<T extends DirectoryConversation> {
  readonly agent: AgentEntry;
  readonly conversations: readonly T[];
  readonly latest: T | null;
}

const byNewest = <T extends DirectoryConversation>(a: T, b: T) =>
  (a.updatedAt < b.updatedAt ? 1 : a.updatedAt > b.updatedAt ? -1 : 0) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);

export const conversationSearchText = (conversation: DirectoryConversation): string =>
  [conversation.title, conversation.model, conversation.cwd, conversation.sourceName].map((part) => part ?? "").join(" ").toLowerCase();

function agentSearchText(agent: AgentEntry): string {
  const identity = agent.identity ?? {};
  return [agent.name, agent.ref, agent.description, agent.project, agentDisplayName(agent), identity.title, identity.bio, ...(identity.traits ?? [])]
    .map((part) => part ?? "")
    .join(" ")
    .toLowerCase();
}

/** `listed` holds only the visible conversations of the Space. */
export function contactDirectory<T extends DirectoryConversation>(agents: readonly AgentEntry[], listed: readonly T[], search: string): Contact<T>[] {
  const query = search.trim().toLowerCase();
  const contacts = agents.map((agent) => {
    const conversations = listed.filter((conversation) => (conversation.agentRef || "main") === agent.ref).sort(byNewest);
    return { agent, conversations, latest: conversations[0] ?? null };
  });
  const kept =
    query === ""
      ? contacts
      : contacts.filter(
          (contact) =>
            isRootAgent(contact.agent) ||
            agentSearchText(contact.agent).includes(query) ||
            contact.conversations.some((conversation) => conversationSearchText(conversation).includes(query)),
        );
  return kept.sort((a, b) => {
    const newest = (a.latest?.updatedAt ?? "") < (b.latest?.updatedAt ?? "") ? 1 : (a.latest?.updatedAt ?? "") > (b.latest?.updatedAt ?? "") ? -1 : 0;
    if (newest !== 0 && a.latest && b.latest) return newest;
    if (Boolean(a.latest) !== Boolean(b.latest)) return a.latest ? -1 : 1;
    return Number(isRootAgent(b.agent)) - Number(isRootAgent(a.agent)) || a.agent.name.localeCompare(b.agent.name);
  });
}

/** A selected agent's or project's conversations: matching the search, pinned first, newest first. */
export function filteredConversations<T extends DirectoryConversation>(conversations: readonly T[], search: string, pins: readonly string[]): T[] {
  const query = search.trim().toLowerCase();
  const pinned = new Set(pins);
  return conversations
    .filter((conversation) => query === "" || conversationSearchText(conversation).includes(query))
    .sort((a, b) => Number(pinned.has(b.id)) - Number(pinned.has(a.id)) || byNewest(a, b));
}
