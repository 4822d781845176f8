// How both interfaces name agents and order them: the identity's own name
// first, the main agent first, the newest of an agent's conversations.

import type { AgentProfile } from "./agentProfile";

export interface NamedAgent {
  readonly ref?: string;
  readonly name?: string;
  readonly description?: string;
  readonly systemRole?: string;
  readonly identity?: Partial<AgentProfile> | null;
}

const trimmedText = (value: unknown): string => (typeof value === "string" ? value.trim() : "");
const HAS_WORD = /[\p{L}\p{N}]/u;

export function agentDisplayName(agent: NamedAgent): string {
  return trimmedText(agent.identity?.displayName) || (agent.name ?? "");
}

export function agentSubtitle(agent: NamedAgent): string {
  for (const candidate of [agent.identity?.title, agent.description]) {
    const text = trimmedText(candidate);
    if (HAS_WORD.test(text)) return text;
  }
  return "";
}

export function agentRefOrMain(ref: string | undefined | null): string {
  return ref ? ref : "main";
}

export function isRootAgent(agent: NamedAgent): boolean {
  return agent.ref === "main" || agent.systemRole === "root_orchestrator";
}

/** The main agent and the agents by ref (a later ref replaces an earlier one in place), root agents first. */
export function rootFirst<T extends NamedAgent>(agents: readonly T[], mainAgent?: T | null): T[] {
  const byRef = new Map<string, T>();
  for (const agent of mainAgent ? [mainAgent, ...agents] : agents) byRef.set(agentRefOrMain(agent.ref), agent);
  const list = [...byRef.values()];
  return list.map((agent, index) => ({ agent, index, root: isRootAgent(agent) })).sort((a, b) => Number(b.root) - Number(a.root) || a.index - b.index).map((entry) => entry.agent);
}

export function colleagueCount(agents: readonly NamedAgent[]): number {
  return agents.filter((agent) => !isRootAgent(agent)).length;
}

export interface SessionSummary {
  readonly source?: string;
  readonly cwd?: string;
  readonly agentRef?: string;
  readonly archived?: boolean;
  readonly updatedAt?: string;
}

export function latestSessionFor<T extends SessionSummary>(sessions: readonly T[], cwd: string, agentRef: string): T | null {
  const wanted = agentRef === "main" ? undefined : agentRef;
  let best: T | null = null;
  for (const session of sessions) {
    if (session.source === "gateway" || session.source === "cron") continue;
    if (session.cwd !== cwd || session.agentRef !== wanted || session.archived) continue;
    if (!best || (session.updatedAt ?? "") > (best.updatedAt ?? "")) best = session;
  }
  return best;
}
