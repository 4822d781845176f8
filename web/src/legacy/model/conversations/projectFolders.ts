// The project folders a person opened or hid, kept per Space in browser
// storage, and the folder groups the project directory shows.

import type { KeyValueStorage } from "../../engine/storage";
import { isTemporaryFolder } from "./conversationSpace";

export interface FolderLists {
  readonly spaceId: string;
  readonly opened: readonly string[];
  readonly hidden: readonly string[];
}

const OPENED_KEY = "tavo.workspaces";
const HIDDEN_KEY = "tavo.hiddenWorkspaces";

export function folderListKey(base: string, spaceId: string): string {
  return `${base}.space.${encodeURIComponent(spaceId)}`;
}

function readList(storage: KeyValueStorage, base: string, spaceId: string): string[] {
  let raw = storage.getItem(folderListKey(base, spaceId));
  if (raw === null && spaceId === "personal") raw = storage.getItem(base);
  if (raw === null) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  const folders = parsed.filter((entry): entry is string => typeof entry === "string" && entry !== "");
  return [...new Set(folders)];
}

export function readFolderLists(storage: KeyValueStorage, spaceId: string): FolderLists {
  return { spaceId, opened: readList(storage, OPENED_KEY, spaceId), hidden: readList(storage, HIDDEN_KEY, spaceId) };
}

function writeFolderLists(storage: KeyValueStorage, lists: FolderLists): void {
  storage.setItem(folderListKey(OPENED_KEY, lists.spaceId), JSON.stringify(lists.opened));
  storage.setItem(folderListKey(HIDDEN_KEY, lists.spaceId), JSON.stringify(lists.hidden));
}

function moved(lists: FolderLists, folder: string, to: "opened" | "hidden"): FolderLists {
  const opened = lists.opened.filter((entry) => entry !== folder);
  const hidden = lists.hidden.filter((entry) => entry !== folder);
  return to === "opened" ? { ...lists, opened: [...opened, folder], hidden } : { ...lists, opened, hidden: [...hidden, folder] };
}

export function openFolderIn(storage: KeyValueStorage, lists: FolderLists, folder: string): FolderLists {
  const next = moved(lists, folder, "opened");
  writeFolderLists(storage, next);
  return next;
}

export function hideFolderIn(storage: KeyValueStorage, lists: FolderLists, folder: string): FolderLists {
  const next = moved(lists, folder, "hidden");
  writeFolderLists(storage, next);
  return next;
}

export interface FolderConversation {
  readonly cwd: string;
  readonly source?: string;
  readonly archived?: boolean;
  readonly updatedAt: string;
}

export interface FolderGroup<T> {
  readonly folder: string;
  readonly conversations: readonly T[];
}

/**
 * Opened folders without conversations (latest first), then the folders of
 * the conversations by their newest update; hidden, temporary, personal and
 * automated ones are left out.
 */
export function folderGroups<T extends FolderConversation>(lists: FolderLists, conversations: readonly T[], personalWorkspace: string | null): FolderGroup<T>[] {
  const hidden = new Set(lists.hidden);
  const excluded = (folder: string) => hidden.has(folder) || folder === personalWorkspace || isTemporaryFolder(folder);
  const byFolder = new Map<string, T[]>();
  for (const conversation of conversations) {
    if (conversation.source === "cron" || conversation.source === "gateway" || conversation.archived) continue;
    if (excluded(conversation.cwd)) continue;
    byFolder.set(conversation.cwd, [...(byFolder.get(conversation.cwd) ?? []), conversation]);
  }
  const newest = (group: readonly T[]) => group.reduce((latest, each) => (each.updatedAt > latest ? each.updatedAt : latest), "");
  const withConversations = [...byFolder.entries()]
    .map(([folder, group]) => ({ folder, conversations: group, newest: newest(group) }))
    .sort((a, b) => (a.newest < b.newest ? 1 : a.newest > b.newest ? -1 : 0))
    .map(({ folder, conversations: group }) => ({ folder, conversations: group }));
  const empty = [...lists.opened]
    .reverse()
    .filter((folder) => !byFolder.has(folder) && !excluded(folder))
    .map((folder) => ({ folder, conversations: [] as T[] }));
  return [...empty, ...withConversations];
}
