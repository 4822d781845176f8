// One chip per attachment of a draft: its kind, its name and a remove button.

import type { DraftAttachment } from "../../model/composer/attachments";

const KIND_MARKS: Readonly<Record<DraftAttachment["kind"], string>> = { image: "🖼", file: "📄", directory: "📁" };

export interface AttachmentChipsProps {
  readonly attachments: readonly DraftAttachment[];
  // "Remove <name>" in the interface's language.
  readonly removeLabel: (name: string) => string;
  readonly onRemove: (id: string) => void;
  readonly disabled?: boolean;
}

export function AttachmentChips({ attachments, removeLabel, onRemove, disabled = false }: AttachmentChipsProps) {
  if (attachments.length === 0) return null;
  return (
    <ul className="attachment-chips">
      {attachments.map((entry) => (
        <li key={entry.id} className="attachment-chip" data-kind={entry.kind} title={entry.path}>
          <span aria-hidden="true">{KIND_MARKS[entry.kind]}</span>
          <span className="attachment-chip-name">{entry.name}</span>
          <button type="button" aria-label={removeLabel(entry.name)} disabled={disabled} onClick={() => onRemove(entry.id)}>
            ×
          </button>
        </li>
      ))}
    </ul>
  );
}
