// The sidebar's entries: the Workspace's active colleagues, with their latest
// line and unread activity, and its groups.

import { markdownText } from "../../../ui/markdown/markdownText";
import { visibleMessageText } from "../../../ui/markdown/visibleText";
import type { AgentRecord, WorkspaceView } from "../../core/workspaceView";
import type { ChannelEntry } from "../../model/channels/channelRecords";
import type { Activity } from "../colleagues/overviewState";
import { agentDisplayName, agentTitle } from "../shared/labels";
import { groupEntryId, type RosterPreferences } from "./rosterPreferences";
import type { RosterEntry } from "./rosterSections";

interface HistoryLine {
  readonly role?: unknown;
  readonly text?: unknown;
  readonly content?: unknown;
  readonly hidden?: unknown;
  readonly createdAt?: unknown;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

/** The last assistant reply or visible user message of a conversation as a reader sees it, with its time. */
export function latestLine(view: WorkspaceView | undefined): { preview: string; timestamp: string } {
  if (!view) return { preview: "", timestamp: "" };
  const history = view.conversation.history as readonly HistoryLine[];
  const updatedAt = text((view.conversation as { updatedAt?: unknown }).updatedAt);
  for (let index = history.length - 1; index >= 0; index -= 1) {
    const line = history[index]!;
    const timestamp = updatedAt || text(line.createdAt);
    if (line.role === "assistant" && text(line.text) !== "") return { preview: markdownText(text(line.text)), timestamp };
    if (line.role === "user" && line.hidden !== true) {
      const typed = visibleMessageText(line.content);
      if (typed.trim() !== "") return { preview: typed, timestamp };
    }
  }
  return { preview: "", timestamp: updatedAt };
}

export interface Phrases {
  readonly groupMember: string;
  readonly groupMembers: (count: number) => string;
  readonly activityUnavailable: string;
  readonly noMessages: string;
}

export function colleagueEntries(agents: readonly AgentRecord[], snapshots: readonly WorkspaceView[], activity: ReadonlyMap<string, Activity>, locale: string): RosterEntry[] {
  return agents
    .filter((agent) => agent.kind === "colleague" && agent.state !== "archived")
    .map((agent) => {
      const { preview, timestamp } = latestLine(snapshots.find((snapshot) => snapshot.selectedAgentId === agent.agentId));
      const seen = activity.get(agent.agentId);
      const time = Date.parse(timestamp);
      return {
        id: agent.agentId,
        kind: "colleague" as const,
        name: agentDisplayName(agent) || agent.agentId,
        role: agentTitle(agent, locale),
        preview,
        timestamp,
        order: Number.isFinite(time) ? time : (seen?.observedAt ?? 0),
        unread: seen?.unread ?? 0,
      };
    });
}

interface GroupFields {
  readonly activityAvailable?: unknown;
  readonly preview?: unknown;
  readonly lastMessageAt?: unknown;
  readonly createdAt?: unknown;
  readonly messageCount?: unknown;
}

export function groupEntries(channels: readonly ChannelEntry[], map: RosterPreferences, shownChannelId: string | null, phrases: Phrases): RosterEntry[] {
  return channels.map((channel) => {
    const fields = channel as ChannelEntry & GroupFields;
    const id = groupEntryId(channel.id);
    const members = channel.memberIds.length;
    const preview = fields.activityAvailable === false ? phrases.activityUnavailable : markdownText(text(fields.preview)) || phrases.noMessages;
    const timestamp = text(fields.lastMessageAt) || text(fields.createdAt);
    const time = Date.parse(timestamp);
    const readCount = map[id]?.readCount;
    const unread =
      channel.id === shownChannelId || typeof fields.messageCount !== "number" || typeof readCount !== "number" ? 0 : Math.max(0, fields.messageCount - readCount);
    return {
      id,
      kind: "group" as const,
      name: channel.name,
      role: members === 1 ? phrases.groupMember : phrases.groupMembers(members),
      preview,
      timestamp,
      order: Number.isFinite(time) ? time : 0,
      unread,
    };
  });
}
