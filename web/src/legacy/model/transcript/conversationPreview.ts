// The one-line preview of a conversation in the contact directory: the
// latest words said, with the Markdown taken out.

import { visibleMessageText } from "../../../ui/markdown/visibleText";
import { splitTechnicalReceipt } from "./technicalReceipt";
import type { TranscriptItem } from "./transcriptItems";

const SCANNED_ITEMS = 80;
const READ_UNITS = 4_096;
const CLEANED_UNITS = 2_048;
const PREVIEW_CODE_POINTS = 96;

function plainText(markdown: string): string {
  return markdown
    .replace(/```[\s\S]*?(?:```|$)/g, " ")
    .replace(/!\[[^\]]*\]\([^)]*\)/g, " ")
    .replace(/\[([^\]]*)\]\([^)]*\)/g, "$1")
    .replace(/^[ \t]*(?:#{1,6}[ \t]+|>[ \t]?|[-*+][ \t]+|\d+[.)][ \t]+)/gm, "")
    .replace(/[*_`~]/g, "")
    .replace(/\s+/g, " ")
    .trim();
}

export function conversationPreview(items: readonly TranscriptItem[]): string {
  const scanned = items.slice(-SCANNED_ITEMS);
  for (let index = scanned.length - 1; index >= 0; index -= 1) {
    const item = scanned[index];
    if (!item) continue;
    if (item.kind !== "text" && (item.kind !== "user" || item.pendingId !== undefined)) continue;
    let text = visibleMessageText(item.text).slice(0, READ_UNITS);
    if (item.kind === "text") text = splitTechnicalReceipt(text).visible;
    const preview = plainText(text.slice(0, CLEANED_UNITS));
    if (preview !== "") return Array.from(preview).slice(0, PREVIEW_CODE_POINTS).join("");
  }
  return "";
}
