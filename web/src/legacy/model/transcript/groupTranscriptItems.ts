// Background work (tools and diffs in a row) folds into one execution group.

import type { TranscriptItem } from "./transcriptItems";

export type TranscriptEntry =
  | { readonly kind: "group"; readonly items: readonly { readonly item: TranscriptItem; readonly index: number }[] }
  | { readonly kind: "single"; readonly item: TranscriptItem; readonly index: number };

export function groupTranscriptItems(items: readonly TranscriptItem[]): TranscriptEntry[] {
  const entries: TranscriptEntry[] = [];
  let group: { item: TranscriptItem; index: number }[] | null = null;
  items.forEach((item, index) => {
    if (item.kind === "text" && item.text.trim() === "") return;
    if (item.kind === "tool" || item.kind === "diff") {
      if (!group) {
        group = [];
        entries.push({ kind: "group", items: group });
      }
      group.push({ item, index });
      return;
    }
    group = null;
    entries.push({ kind: "single", item, index });
  });
  return entries;
}

/** How many confirmed user messages a rewind from `index` drops. */
export function rewindCount(items: readonly TranscriptItem[], index: number): number {
  return items.slice(index).filter((item) => item.kind === "user" && item.pendingId === undefined).length;
}
