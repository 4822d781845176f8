// The conversations the sidebar lists for a zone, and their meta line parts.

import type { SessionRecord } from "./engineRecords";
import type { WindowState } from "./LegacyWindowModel";
import { conversationZone, type Zone } from "./zones";

const PERSONAL_WORKSPACE = /[/\\]\.tavo[/\\]workspace$/;

/** The last path component, or null for the personal workspace. */
export function folderName(cwd: string): string | null {
  if (PERSONAL_WORKSPACE.test(cwd)) return null;
  const parts = cwd.split(/[/\\]/).filter(Boolean);
  return parts.at(-1) ?? cwd;
}

export function listedConversations(state: WindowState, zone: Zone, spaceId: string): SessionRecord[] {
  const query = state.searchText.trim().toLowerCase();
  const pinned = new Set(state.pins);
  return state.sessions
    .filter((session) => !session.archived && session.spaceId === spaceId && conversationZone(session) === zone)
    .filter((session) => query === "" || [session.title, session.model, session.cwd, session.source].join(" ").toLowerCase().includes(query))
    .sort(
      (a, b) =>
        Number(pinned.has(b.id)) - Number(pinned.has(a.id)) ||
        (a.updatedAt < b.updatedAt ? 1 : a.updatedAt > b.updatedAt ? -1 : 0) ||
        (a.id < b.id ? -1 : a.id > b.id ? 1 : 0),
    );
}

const two = (value: number) => String(value).padStart(2, "0");

/** "MM-DD HH:MM", with "YYYY-" first for another year; null without a readable time. */
export function conversationTime(iso: string, now: Date = new Date()): string | null {
  const time = new Date(iso);
  if (iso === "" || Number.isNaN(time.getTime())) return null;
  const day = `${two(time.getMonth() + 1)}-${two(time.getDate())} ${two(time.getHours())}:${two(time.getMinutes())}`;
  return time.getFullYear() === now.getFullYear() ? day : `${time.getFullYear()}-${day}`;
}
