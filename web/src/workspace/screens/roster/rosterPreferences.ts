// How the user arranged the sidebar, per Workspace, in the page's storage:
// pins, folders, hidden entries, unread marks and the read counts of groups.
// Never sent to the Workspace Core.

export interface EntryPreference {
  readonly hidden?: boolean;
  readonly pinned?: boolean;
  readonly unread?: boolean;
  readonly section?: string;
  readonly collapsed?: boolean;
  readonly readCount?: number;
}

export type RosterPreferences = Readonly<Record<string, EntryPreference>>;

export interface PreferenceStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

export const ROSTER_KEY_PREFIX = "tavo.roster.";

export const storageKey = (workspaceId: string) => `${ROSTER_KEY_PREFIX}${workspaceId}`;
export const folderId = (name: string) => `folder:${encodeURIComponent(name)}`;
export const groupEntryId = (channelId: string) => `channel:${channelId}`;

function pageStorage(): PreferenceStorage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** Stored text that is not a JSON object counts as no preferences at all. */
export function parsePreferences(text: string | null): RosterPreferences {
  if (text === null) return {};
  try {
    const parsed: unknown = JSON.parse(text);
    if (!isPlainObject(parsed)) return {};
    const map: Record<string, EntryPreference> = {};
    for (const [id, record] of Object.entries(parsed)) if (isPlainObject(record)) map[id] = record as EntryPreference;
    return map;
  } catch {
    return {};
  }
}

export function readPreferences(workspaceId: string, storage: PreferenceStorage | null = pageStorage()): RosterPreferences {
  try {
    return parsePreferences(storage?.getItem(storageKey(workspaceId)) ?? null);
  } catch {
    return {};
  }
}

/** A failing write loses only this change. */
export function writePreferences(workspaceId: string, map: RosterPreferences, storage: PreferenceStorage | null = pageStorage()): void {
  try {
    storage?.setItem(storageKey(workspaceId), JSON.stringify(map));
  } catch {
    // Storage full or refused: the arrangement lasts until the page closes.
  }
}

export function mergePreference(map: RosterPreferences, id: string, fields: EntryPreference): RosterPreferences {
  return { ...map, [id]: { ...map[id], ...fields } };
}

/** The folders offered in the menu: the distinct named sections, in code-unit order. */
export function folderNames(map: RosterPreferences): string[] {
  const names = new Set<string>();
  for (const record of Object.values(map)) if (typeof record.section === "string" && record.section !== "") names.add(record.section);
  return [...names].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

export interface GroupCount {
  readonly id: string;
  readonly messageCount?: number;
}

/**
 * Groups seen for the first time start with nothing unread, and the group
 * being shown is read up to its latest message. Answers null when nothing changed.
 */
export function syncReadCounts(map: RosterPreferences, groups: readonly GroupCount[], shownGroupId: string | null): RosterPreferences | null {
  let next = map;
  for (const group of groups) {
    const id = groupEntryId(group.id);
    const count = typeof group.messageCount === "number" ? group.messageCount : 0;
    const stored = map[id]?.readCount;
    if (typeof stored !== "number" || (group.id === shownGroupId && stored !== count)) next = mergePreference(next, id, { readCount: count });
  }
  return next === map ? null : next;
}
