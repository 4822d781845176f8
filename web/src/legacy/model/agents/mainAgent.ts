// The main agent every Space has, even when its catalog leaves it out, and
// the roster the sidebar and headers show.

import { isRootAgent } from "../../../ui/portrait/agentNames";
import type { AgentEntry } from "./agentRecords";
import { MAIN_AGENT_TEXTS, type AgentLocale } from "./agentTexts";

export interface MainAgentContext {
  readonly locale: AgentLocale;
  readonly home: string;
  readonly spaceId: string;
  readonly personal: boolean;
}

export function mainAgentRecord(context: MainAgentContext): AgentEntry & Record<string, unknown> {
  const texts = MAIN_AGENT_TEXTS[context.locale];
  return {
    ref: "main",
    name: "Tavo",
    description: texts.description,
    identity: {
      version: 1,
      displayName: "Tavo",
      title: texts.title,
      bio: texts.bio,
      traits: texts.traits,
      emoji: "✦",
      theme: "warm editorial studio",
      accent: "#ff695f",
      character: "orchestrator",
      source: "tavo",
    },
    home: context.home,
    scope: "main",
    spaceId: context.spaceId,
    owner: context.personal ? "personal" : "organization",
    systemRole: "root_orchestrator",
    coordination: { runtimes: context.personal ? ["tavo", "codex", "claude"] : ["tavo"], durableRuntimeSessions: true },
    allowedActions: [],
  };
}

/** The catalog's agents of the Space with the main record; catalog entries replace it; root agents first. */
export function agentRoster(agents: readonly AgentEntry[], spaceId: string, main: AgentEntry): AgentEntry[] {
  const byRef = new Map<string, AgentEntry>([[main.ref, main]]);
  for (const agent of agents) if (!agent.spaceId || agent.spaceId === spaceId) byRef.set(agent.ref, agent);
  const entries = [...byRef.values()];
  return [...entries.filter(isRootAgent), ...entries.filter((agent) => !isRootAgent(agent))];
}

export function conversationAgent(roster: readonly AgentEntry[], agentRef: string | undefined): AgentEntry | null {
  const ref = agentRef || "main";
  return roster.find((agent) => agent.ref === ref) ?? null;
}
