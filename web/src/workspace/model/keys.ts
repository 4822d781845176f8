// Keys that tie per-conversation state to the exact view it was made for.
// A new resource generation changes every key, so old state falls away.

import type { WorkspaceView } from "../core/workspaceView";

type ViewLike = WorkspaceView | null | undefined;

export function conversationKey(view: ViewLike): string {
  return view ? JSON.stringify([view.workspaceId, view.resourceGeneration, view.selectedAgentId]) : "";
}

export function waitScope(view: ViewLike): string {
  if (!view) return "";
  return JSON.stringify([view.workspaceId, view.resourceGeneration, view.selectedAgentId, view.conversation.sessionId ?? null]);
}

export function mediaScopeOf(view: ViewLike): string {
  return view ? JSON.stringify([view.workspaceId, view.resourceGeneration]) : "";
}

export function selectedAgent(view: ViewLike) {
  return view?.agents.find((agent) => agent.agentId === view.selectedAgentId);
}

export function runtimeBindingKey(view: ViewLike): string {
  const agent = selectedAgent(view);
  if (!view || !agent?.runtime) return "";
  return JSON.stringify([conversationKey(view), agent.runtime.id, agent.configRevision ?? null, agent.agentEpoch ?? null]);
}
