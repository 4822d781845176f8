// What every part of the team tool reads: the model and its state, the
// texts, the owner's folder and the host's agents.

import { createContext, useContext } from "react";
import type { AgentTeamModel, TeamState } from "../../model/team/AgentTeamModel";
import type { HostAgent } from "../../model/team/teamRules";
import type { TeamTexts } from "../../model/team/teamTexts";

export interface TeamView {
  readonly model: AgentTeamModel;
  readonly state: TeamState;
  readonly texts: TeamTexts;
  readonly locale: "en" | "zh";
  readonly ownerCwd: string;
  readonly agents: readonly HostAgent[];
  readonly nameOf: (path: string) => string;
}

export const TeamContext = createContext<TeamView | null>(null);

export function useTeam(): TeamView {
  const view = useContext(TeamContext);
  if (!view) throw new Error("the team tool's parts need its context");
  return view;
}
