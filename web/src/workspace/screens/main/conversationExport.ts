// The Markdown text of an exported conversation. The desktop side only saves
// it; which messages count and how authors are named is decided here.

import { isReminderOnly, visibleMessageText } from "../../../ui/markdown/visibleText";

export interface ExportMessage {
  readonly role: string;
  readonly content?: unknown;
  readonly text?: unknown;
}

export interface ExportInput {
  readonly title: string;
  readonly messages: readonly ExportMessage[];
  readonly start: number;
  // One per message, by absolute index; absent outside a group.
  readonly authors?: readonly string[];
  // The export's "You" phrase.
  readonly you: string;
}

export const EXPORT_BOUNDARY_UNAVAILABLE = "Conversation export boundary unavailable";

function singleLine(text: string): string {
  return text.replace(/[\r\n]/g, " ").trim();
}

function bodyOf(message: ExportMessage): string {
  if (message.role === "user") return visibleMessageText(message.content);
  return typeof message.text === "string" ? message.text : "";
}

export function buildConversationExport({ title, messages, start, authors, you }: ExportInput): string {
  const boundaryOk = Number.isInteger(start) && start >= 0 && start <= messages.length;
  if (!boundaryOk || (authors !== undefined && authors.length !== messages.length)) {
    throw new Error(EXPORT_BOUNDARY_UNAVAILABLE);
  }
  const blocks: string[] = [];
  for (let index = start; index < messages.length; index += 1) {
    const message = messages[index]!;
    if (message.role === "tool") continue;
    if (message.role === "user" && isReminderOnly(message.content)) continue;
    const body = bodyOf(message);
    if (body.trim() === "") continue;
    const author = authors ? authors[index]! : message.role === "user" ? you : title;
    blocks.push(`### ${singleLine(author)}\n\n${body}`);
  }
  const heading = `# ${singleLine(title)}`;
  if (blocks.length === 0) return `${heading}\n\n\n`;
  return `${heading}\n\n${blocks.join("\n\n---\n\n")}\n`;
}
