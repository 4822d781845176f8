// The conversation's messages until the full transcript takes this slot:
// the visible text of each user message and each assistant reply, rendered.

import { MarkdownMessage } from "../../../ui/markdown/MarkdownMessage";
import { visibleMessageText } from "../../../ui/markdown/visibleText";
import type { TranscriptSlotProps } from "./slots";

export function PlainTranscript({ model, view, historyOffset, t, phrase, locale }: TranscriptSlotProps) {
  const history = view.workspace?.conversation.history ?? [];
  return (
    <ol className="plain-transcript">
      {history.map((entry, index) => {
        if (index < historyOffset) return null;
        if (entry.role === "user") {
          const text = visibleMessageText(entry.content);
          if (text.trim() === "") return null;
          return (
            <li key={index} className="plain-transcript-message plain-transcript-user" data-find-bubble="">
              {text}
            </li>
          );
        }
        if (entry.role !== "assistant") return null;
        return (
          <li key={index} className="plain-transcript-message plain-transcript-assistant" data-find-bubble="">
            <MarkdownMessage
              text={entry.text}
              copyCodeLabel={t("ws.md.copyCode")}
              copiedLabel={phrase("copied")}
              copyFailedLabel={phrase("copyFailed")}
              media={model}
              locale={locale}
            />
          </li>
        );
      })}
    </ol>
  );
}
