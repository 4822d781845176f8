// The text find in a conversation sees in a message row that is not in the
// page: a user message as typed, an answer's Markdown without its marks.

import { visibleMessageText } from "../../../ui/markdown/visibleText";
import type { TranscriptRow } from "./transcriptPlan";

const MARKS: readonly [RegExp, string][] = [
  [/^\s*(```|~~~).*$/gm, ""],
  [/^\s{0,3}#{1,6}\s+/gm, ""],
  [/^\s{0,3}>\s?/gm, ""],
  [/^\s*(?:[-*+]|\d+[.)])\s+/gm, ""],
  [/!?\[([^\]]*)\]\([^)]*\)/g, "$1"],
  [/(\*\*|__|~~|\*|`)/g, ""],
];

export function markdownPlainText(markdown: string): string {
  return MARKS.reduce((text, [pattern, replacement]) => text.replace(pattern, replacement), markdown);
}

const cache = new WeakMap<object, string>();

/** The searchable text of a row, or null when the row shows no message. */
export function rowFindText(row: TranscriptRow): string | null {
  if (row.kind !== "message") return null;
  const entry = row.entry;
  const cached = cache.get(entry);
  if (cached !== undefined) return cached;
  const text = entry.role === "user" ? visibleMessageText(entry.content) : entry.role === "assistant" ? markdownPlainText(entry.text) : "";
  cache.set(entry, text);
  return text;
}
