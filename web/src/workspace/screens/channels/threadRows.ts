// The thread of a group as rows: per turn, the speakers' message groups with
// notes about wake-ups, failures, passes and queued turns; and the page of
// rows that is shown.

import type { ChannelConversation, ChannelReply, ChannelTranscriptMessage, ChannelTurn } from "../../model/channels/channelRecords";

export interface SpeakerGroup {
  readonly id: string;
  readonly turnId: string;
  readonly agentId: string | null;
  readonly displayName: string;
  readonly history: readonly ChannelTranscriptMessage[];
}

export type ChannelThreadRow =
  | { readonly kind: "group"; readonly id: string; readonly turnId: string; readonly group: SpeakerGroup; readonly proactive: boolean }
  | { readonly kind: "woken"; readonly id: string; readonly turnId: string; readonly name: string; readonly by: string; readonly queued: boolean }
  | { readonly kind: "failure"; readonly id: string; readonly turnId: string; readonly name: string }
  | { readonly kind: "passed"; readonly id: string; readonly turnId: string; readonly replies: readonly ChannelReply[] }
  | { readonly kind: "queued"; readonly id: string; readonly turnId: string; readonly number: number };

export interface ChannelHistoryPage {
  readonly rows: readonly ChannelThreadRow[];
  readonly start: number;
  readonly end: number;
  readonly total: number;
  readonly older: string | null;
  readonly newer: string | null;
  readonly hasOlder: boolean;
  readonly hasNewer: boolean;
  readonly anchor: string | null;
}

export const HISTORY_PAGE_SIZE = 100;

const rowId = (...parts: (string | null)[]) => JSON.stringify(parts);

// A later turn with the same id takes the earlier one's place; within a
// turn the last reply of a colleague wins, at the place of its first.
function uniqueTurns(turns: readonly ChannelTurn[]): ChannelTurn[] {
  const byId = new Map<string, ChannelTurn>();
  for (const turn of turns) {
    const replies = new Map<string, ChannelReply>();
    for (const reply of turn.replies) replies.set(reply.agentId, reply);
    byId.set(turn.id, { ...turn, replies: [...replies.values()] });
  }
  return [...byId.values()];
}

interface MutableGroup {
  id: string;
  agentId: string | null;
  displayName: string;
  history: ChannelTranscriptMessage[];
}

export function threadRows(conversation: ChannelConversation): ChannelThreadRow[] {
  const turns = uniqueTurns(conversation.turns);
  const turnById = new Map(turns.map((turn) => [turn.id, turn]));

  // Same id again: replaces the kept message only within the same turn and speaker.
  const messages = new Map<string, ChannelConversation["messages"][number]>();
  for (const message of conversation.messages) {
    const kept = messages.get(message.id);
    if (!kept || (kept.turnId === message.turnId && kept.agentId === message.agentId)) messages.set(message.id, message);
  }

  const groupsByTurn = new Map<string, Map<string | null, MutableGroup>>();
  for (const message of messages.values()) {
    const turn = turnById.get(message.turnId);
    if (!turn) continue;
    if (message.agentId !== null) {
      if (turn.state === "queued") continue;
      if (turn.replies.some((reply) => reply.agentId === message.agentId && reply.state === "passed")) continue;
    }
    let groups = groupsByTurn.get(turn.id);
    if (!groups) groupsByTurn.set(turn.id, (groups = new Map()));
    const group = groups.get(message.agentId);
    if (group) group.history.push(message.message);
    else groups.set(message.agentId, { id: message.id, agentId: message.agentId, displayName: message.displayName, history: [message.message] });
  }

  const rows: ChannelThreadRow[] = [];
  let queuedNumber = 0;
  for (const turn of turns) {
    const groups = groupsByTurn.get(turn.id) ?? new Map<string | null, MutableGroup>();
    const replyOf = (agentId: string | null) => turn.replies.find((reply) => reply.agentId === agentId);
    const nameOf = (agentId: string) => turn.replies.find((reply) => reply.agentId === agentId)?.displayName ?? agentId;
    const ordered: MutableGroup[] = [];
    const user = groups.get(null);
    if (user) ordered.push(user);
    for (const reply of turn.replies) {
      const group = groups.get(reply.agentId);
      if (group) ordered.push(group);
    }
    for (const group of groups.values()) if (!ordered.includes(group)) ordered.push(group);

    for (const group of ordered) {
      const reply = replyOf(group.agentId);
      if (reply?.wokenBy !== undefined) {
        rows.push({ kind: "woken", id: rowId(turn.id, "woken", reply.agentId), turnId: turn.id, name: reply.displayName, by: nameOf(reply.wokenBy), queued: reply.state === "queued" });
      }
      const proactive = turn.origin === "autonomy" && reply?.depth === 1 && reply.wokenBy === undefined;
      rows.push({ kind: "group", id: rowId(turn.id, "message", group.id), turnId: turn.id, group: { ...group, turnId: turn.id }, proactive });
    }
    for (const reply of turn.replies) {
      if (reply.wokenBy === undefined || groups.has(reply.agentId)) continue;
      if (reply.state !== "queued" && reply.state !== "running") continue;
      rows.push({ kind: "woken", id: rowId(turn.id, "woken", reply.agentId), turnId: turn.id, name: reply.displayName, by: nameOf(reply.wokenBy), queued: reply.state === "queued" });
    }
    for (const reply of turn.replies) {
      if (reply.state === "failed" || reply.state === "interrupted") {
        rows.push({ kind: "failure", id: rowId(turn.id, "failure", reply.agentId), turnId: turn.id, name: reply.displayName });
      }
    }
    const passed = turn.replies.filter((reply) => reply.state === "passed");
    if (passed.length > 0) rows.push({ kind: "passed", id: rowId(turn.id, "passed"), turnId: turn.id, replies: passed });
    if (turn.state === "queued") {
      queuedNumber += 1;
      rows.push({ kind: "queued", id: rowId(turn.id, "queued"), turnId: turn.id, number: queuedNumber });
    }
  }
  return rows;
}

export function historyPage(rows: readonly ChannelThreadRow[], anchor: string | null, pageSize = HISTORY_PAGE_SIZE): ChannelHistoryPage {
  if (!Number.isSafeInteger(pageSize) || pageSize < 1) throw new Error("Invalid history page size");
  const total = rows.length;
  const found = anchor === null ? -1 : rows.findIndex((row) => row.id === anchor);
  const end = found >= 0 ? found + 1 : total;
  const start = Math.max(0, end - pageSize);
  return {
    rows: rows.slice(start, end),
    start,
    end,
    total,
    older: start > 0 ? rows[start - 1]!.id : null,
    newer: end + pageSize < total ? rows[end + pageSize - 1]!.id : null,
    hasOlder: start > 0,
    hasNewer: end < total,
    anchor: found >= 0 ? anchor : null,
  };
}
