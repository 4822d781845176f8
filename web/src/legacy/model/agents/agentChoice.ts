// Which agents the "New" menu's people list and a project conversation's
// agent picker offer for a search text, and in what order.

import { agentDisplayName, agentSubtitle } from "../../../ui/portrait/agentNames";
import type { AgentEntry } from "./agentRecords";

const lower = (text: string) => text.trim().toLowerCase();

/** The people list: display name or short description holds the text. */
export function peopleMatching(agents: readonly AgentEntry[], search: string): AgentEntry[] {
  const query = lower(search);
  return agents.filter((agent) => query === "" || [agentDisplayName(agent), agentSubtitle(agent)].some((text) => text.toLowerCase().includes(query)));
}

function pickerText(agent: AgentEntry): string {
  const identity = agent.identity ?? {};
  const traits = Array.isArray(identity.traits) ? identity.traits.join(" ") : "";
  return [agent.name, agent.ref, agent.description, identity.displayName, identity.title, identity.bio, traits].filter(Boolean).join(" ").toLowerCase();
}

/** The picker: the current agent first, then project agents, then by name. */
export function pickerAgents(agents: readonly AgentEntry[], currentRef: string, search: string): AgentEntry[] {
  const query = lower(search);
  const rank = (agent: AgentEntry) => (agent.ref === currentRef ? 0 : agent.scope === "project" ? 1 : 2);
  return agents
    .filter((agent) => query === "" || pickerText(agent).includes(query))
    .sort((a, b) => rank(a) - rank(b) || agentDisplayName(a).localeCompare(agentDisplayName(b)));
}

/** What the picker's trigger shows for a dismissed agent: the ref's text after its first colon. */
export function dismissedName(ref: string): string {
  const colon = ref.indexOf(":");
  return colon >= 0 ? ref.slice(colon + 1) : ref;
}
