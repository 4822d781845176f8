// The team tool in the dock: the dock knows the tab and the locale, the
// window supplies the engine, the agents and the live-terminal hand-off.

import { lazy, Suspense, useContext } from "react";
import type { SurfaceTab } from "../../model/dock/surfaceTabs";
import type { AgentsViewProps } from "../dock/dockViewSlots";
import type { AgentsDockItem } from "./AgentCollaborationSurface";
import { TeamHostContext } from "./teamHost";

const AgentCollaborationSurface = lazy(() => import("./AgentCollaborationSurface"));

/** The tab as the team tool reads it; only a conversation's tab has a team. */
function conversationItem(tab: SurfaceTab): AgentsDockItem | null {
  const { place, sessionId, cwd } = tab.owner;
  if ((place !== "chat" && place !== "projects") || !sessionId) return null;
  return { type: "workbench-tool", tool: "agents", id: tab.id, title: tab.title, surfaceKind: "agents", owner: { place, sessionId, cwd: cwd ?? "" }, mode: "docked" };
}

export function DockedTeam({ item, locale }: AgentsViewProps) {
  const host = useContext(TeamHostContext);
  const owned = conversationItem(item);
  if (!host || !owned) return <div className="dock-placeholder" data-tool="agents" />;
  return (
    <Suspense fallback={null}>
      <AgentCollaborationSurface key={owned.owner.sessionId} item={owned} client={host.client} agents={host.agents} locale={locale} onOpenRuntimeSession={host.openRuntimeSession} />
    </Suspense>
  );
}
