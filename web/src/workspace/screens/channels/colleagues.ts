// Colleague records as the group views read them from the Workspace view.

import type { AgentRecord } from "../../core/workspaceView";

export interface ChannelColleague {
  readonly agentId: string;
  readonly kind: string;
  readonly state: string;
  // The portrait's fields ride along, so a group draws a colleague as everywhere else.
  readonly identity: { readonly displayName: string; readonly title?: string } & PortraitFields;
  readonly runtime?: { readonly id: string; readonly label?: string; readonly available: boolean } | null;
}

interface PortraitFields {
  readonly avatar?: string;
  readonly emoji?: string;
  readonly accent?: string;
  readonly character?: string;
}

const PORTRAIT_FIELDS = ["avatar", "emoji", "accent", "character"] as const;

function text(value: unknown): string {
  return typeof value === "string" ? value.trim() : "";
}

function portraitFields(identity: Record<string, unknown> | undefined): PortraitFields {
  const fields: Record<string, string> = {};
  for (const name of PORTRAIT_FIELDS) {
    const value = text(identity?.[name]);
    if (value) fields[name] = value;
  }
  return fields;
}

export function channelColleagues(agents: readonly AgentRecord[]): ChannelColleague[] {
  return agents.map((agent) => {
    const identity = (agent as { identity?: Record<string, unknown> }).identity;
    const title = text(identity?.title);
    return {
      agentId: agent.agentId,
      kind: agent.kind,
      state: agent.state,
      identity: { displayName: text(identity?.displayName) || agent.agentId, ...(title ? { title } : {}), ...portraitFields(identity) },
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
