// Colleague records as the group views read them from the Workspace view.

import type { AgentRecord } from "../../core/workspaceView";

export interface ChannelColleague {
  readonly agentId: string;
  readonly kind: string;
  readonly state: string;
  readonly identity: { readonly displayName: string; readonly title?: string };
  readonly runtime?: { readonly id: string; readonly label?: string; readonly available: boolean } | null;
}

function text(value: unknown): string {
  return typeof value === "string" ? value.trim() : "";
}

export function channelColleagues(agents: readonly AgentRecord[]): ChannelColleague[] {
  return agents.map((agent) => {
    const identity = (agent as { identity?: { displayName?: unknown; title?: unknown } }).identity;
    const title = text(identity?.title);
    return {
      agentId: agent.agentId,
      kind: agent.kind,
      state: agent.state,
      identity: { displayName: text(identity?.displayName) || agent.agentId, ...(title ? { title } : {}) },
      runtime: agent.runtime ?? null,
    };
  });
}

// A colleague that is gone keeps its name in the thread and shows as deleted.
export function speakerColleague(colleagues: readonly ChannelColleague[], agentId: string, displayName: string): ChannelColleague {
  const known = colleagues.find((colleague) => colleague.agentId === agentId);
  if (known) return { ...known, identity: { ...known.identity, displayName } };
  return { agentId, kind: "colleague", state: "archived", identity: { displayName }, runtime: { id: "pi", label: "Pi", available: false } };
}

export function matchesSearch(colleague: ChannelColleague, query: string): boolean {
  const needle = query.trim().toLowerCase();
  if (needle === "") return true;
  return (
    colleague.identity.displayName.toLowerCase().includes(needle) || (colleague.identity.title ?? "").toLowerCase().includes(needle)
  );
}
