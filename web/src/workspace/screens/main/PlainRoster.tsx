// The sidebar's list of colleagues until the full roster takes this slot:
// every agent of the Workspace, the selected one marked.

import { ChannelGroupList } from "../channels/ChannelGroupList";
import type { SidebarSlotProps } from "./slots";
import { ColleagueAvatar } from "./ColleagueAvatar";
import { agentDisplayName } from "./labels";

export function PlainRoster({ model, view, route, openAgent, t, disconnected }: SidebarSlotProps) {
  const agents = view.workspace?.agents ?? view.roster;
  return (
    <nav className="plain-roster" aria-label={t("ws.roster.colleagues")}>
      <ul>
        {agents
          .filter((agent) => agent.state !== "archived")
          .map((agent) => {
            const current = route.section === "chat" && agent.agentId === view.agentId;
            return (
              <li key={agent.agentId}>
                <button
                  type="button"
                  className="plain-roster-entry"
                  aria-current={current ? "true" : undefined}
                  disabled={disconnected}
                  onClick={() => openAgent(agent.agentId)}
                >
                  <ColleagueAvatar agent={agent} />
                  <span className="plain-roster-name">{agentDisplayName(agent) || agent.agentId}</span>
                </button>
              </li>
            );
          })}
      </ul>
      <ChannelGroupList model={model} view={view} t={t} disconnected={disconnected} route={route} />
    </nav>
  );
}
