// The sidebar's sections from the entries, the preferences and the search:
// pinned, folders, recent, and the hidden entries at the bottom.

import { folderId, type RosterPreferences } from "./rosterPreferences";
import { collator, dateTimeFormat } from "../../../i18n/intlFormats";

export interface RosterEntry {
  readonly id: string;
  readonly kind: "colleague" | "group";
  readonly name: string;
  readonly role: string;
  readonly preview: string;
  readonly timestamp: string;
  readonly order: number;
  readonly unread: number;
}

export interface RosterFolder {
  readonly name: string;
  readonly id: string;
  readonly entries: readonly RosterEntry[];
  readonly unread: number;
  readonly collapsed: boolean;
}

export interface RosterSections {
  readonly searching: boolean;
  readonly pinned: readonly RosterEntry[];
  readonly folders: readonly RosterFolder[];
  readonly recent: readonly RosterEntry[];
  readonly hidden: readonly RosterEntry[];
}

/** The badge number: the unread count, at least 1 when the user marked the entry unread. */
export function badgeCount(entry: RosterEntry, map: RosterPreferences): number {
  return map[entry.id]?.unread ? Math.max(entry.unread, 1) : entry.unread;
}

export function badgeText(count: number): string {
  return count > 99 ? "99+" : String(count);
}

export function sortEntries(entries: readonly RosterEntry[], locale: string): RosterEntry[] {
  const compare = collator(locale);
  return [...entries].sort((a, b) => b.order - a.order || compare.compare(a.name, b.name) || compare.compare(a.id, b.id));
}

const codeUnitOrder = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

export function rosterSections(entries: readonly RosterEntry[], map: RosterPreferences, search: string, locale: string): RosterSections {
  const query = search.trim().toLocaleLowerCase(locale);
  const matches = (entry: RosterEntry) => query === "" || [entry.name, entry.role, entry.preview].join(" ").toLocaleLowerCase(locale).includes(query);
  const sorted = sortEntries(entries, locale);
  const hidden = sorted.filter((entry) => map[entry.id]?.hidden);
  if (query !== "") return { searching: true, pinned: [], folders: [], recent: sorted.filter(matches), hidden };

  const shown = sorted.filter((entry) => matches(entry) && !map[entry.id]?.hidden);
  const pinned = shown.filter((entry) => map[entry.id]?.pinned);
  const unpinned = shown.filter((entry) => !map[entry.id]?.pinned);
  const sectionOf = (entry: RosterEntry) => map[entry.id]?.section ?? "";
  const names = [...new Set(unpinned.map(sectionOf).filter((name) => name !== ""))].sort(codeUnitOrder);
  const folders = names.map((name): RosterFolder => {
    const inFolder = unpinned.filter((entry) => sectionOf(entry) === name);
    const id = folderId(name);
    return {
      name,
      id,
      entries: inFolder,
      unread: inFolder.reduce((sum, entry) => sum + badgeCount(entry, map), 0),
      collapsed: Boolean(map[id]?.collapsed),
    };
  });
  return { searching: false, pinned, folders, recent: unpinned.filter((entry) => sectionOf(entry) === ""), hidden };
}

const PREVIEW_LIMIT = 160;

/** White space collapsed to single blanks, cut to 160 UTF-16 units. */
export function previewLine(text: string): string {
  return text.replace(/\s+/g, " ").trim().slice(0, PREVIEW_LIMIT);
}

const two = (value: number) => String(value).padStart(2, "0");

/** Today's times as hour and minute, other days as month and day. */
export function entryTime(timestamp: string, locale: string, now: Date = new Date()): string {
  const time = new Date(timestamp);
  if (timestamp === "" || Number.isNaN(time.getTime())) return "";
  const today = time.getFullYear() === now.getFullYear() && time.getMonth() === now.getMonth() && time.getDate() === now.getDate();
  if (today) return `${two(time.getHours())}:${two(time.getMinutes())}`;
  return dateTimeFormat(locale, { month: "numeric", day: "numeric" }).format(time);
}
