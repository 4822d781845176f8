// A stored history turned into transcript items: reminder-only user
// messages drop out, injected context blocks are taken off.

import { isReminderOnly, visibleMessageText } from "../../../ui/markdown/visibleText";
import type { TranscriptAttachment, TranscriptItem } from "./transcriptItems";

const ATTACHMENT_KINDS = new Set(["image", "directory", "file"]);

function attachmentsOf(value: unknown): TranscriptAttachment[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry) => {
    const record = entry as { kind?: unknown; name?: unknown; strategy?: unknown } | null;
    if (!record || typeof record.kind !== "string" || !ATTACHMENT_KINDS.has(record.kind) || typeof record.name !== "string") return [];
    return [{ kind: record.kind as TranscriptAttachment["kind"], name: record.name, ...(typeof record.strategy === "string" ? { strategy: record.strategy } : {}) }];
  });
}

export function historyItems(history: unknown): TranscriptItem[] {
  if (!Array.isArray(history)) return [];
  return history.flatMap((entry): TranscriptItem[] => {
    const message = entry as { role?: unknown; text?: unknown; attachments?: unknown } | null;
    if (!message || typeof message.text !== "string") return [];
    if (message.role !== "user") return [{ kind: "text", text: message.text }];
    if (isReminderOnly(message.text)) return [];
    const attachments = attachmentsOf(message.attachments);
    return [{ kind: "user", text: visibleMessageText(message.text), ...(attachments.length > 0 ? { attachments } : {}) }];
  });
}
