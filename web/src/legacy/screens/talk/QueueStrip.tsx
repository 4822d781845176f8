// The follow-ups waiting above the composer, each with retry and cancel.
import { useT } from "../../../i18n/TranslationContext";
import type { QueuedFollowUp } from "../../model/turns/talkState";
import { talkTexts } from "./talkTexts";

export interface QueueStripProps {
  readonly queued: readonly QueuedFollowUp[];
  readonly busy: boolean;
  readonly onRetry: (index: number) => void;
  readonly onCancel: (index: number) => void;
}

export function QueueStrip({ queued, busy, onRetry, onCancel }: QueueStripProps) {
  const texts = talkTexts(useT().locale);
  if (queued.length === 0) return null;
  return (
    <ul className="talk-queue">
      {queued.map((followUp, index) => (
        <li key={followUp.id} className="talk-queue-item">
          <span className="talk-queue-text">
            {followUp.text || texts.attachmentMessage}
            {followUp.attachments?.length ? `  · ${followUp.attachments.length} ${texts.items}` : ""}
          </span>
          {busy ? null : (
            <button type="button" className="ui-button" aria-label={texts.retryQueued} title={texts.retryTitle} onClick={() => onRetry(index)}>
              ↻
            </button>
          )}
          <button type="button" className="ui-button" aria-label={texts.cancelQueued} title={texts.cancelTitle} onClick={() => onCancel(index)}>
            ×
          </button>
        </li>
      ))}
    </ul>
  );
}
