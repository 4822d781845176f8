// What the window gives the docked team tool: its engine, its agents and the
// place where a code task's live terminal continues.

import { createContext } from "react";
import type { AgentEntry } from "../../model/agents/agentRecords";
import type { TeamClient } from "../../model/team/AgentTeamModel";
import type { HostAgent } from "../../model/team/teamRules";

export interface TeamHost {
  readonly client: TeamClient;
  readonly agents: readonly HostAgent[];
  readonly openRuntimeSession: (runtimeSessionId: string, runtime: string) => void;
}

export const TeamHostContext = createContext<TeamHost | null>(null);

export function hostAgent(entry: AgentEntry): HostAgent {
  const displayName = entry.identity?.displayName;
  return { ref: entry.ref, name: entry.name, ...(entry.home ? { home: entry.home } : {}), ...(displayName ? { identity: { displayName } } : {}) };
}
