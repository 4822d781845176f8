// The roster's two dialogs: naming a new folder, and confirming that a
// colleague with running work is deleted.

import { useState } from "react";
import { ModalDialog } from "../../../ui/dialog/ModalDialog";
import type { ArchiveStatus } from "../../core/archiveRecords";
import { useT } from "../../../i18n/TranslationContext";
import { runLine } from "./archiveFlow";

const FOLDER_LIMIT = 60;

export function NewFolderDialog({ onMove, onClose }: { onMove: (name: string) => void; onClose: () => void }) {
  const { t, phrase } = useT();
  const [name, setName] = useState("");
  const trimmed = name.trim();
  return (
    <ModalDialog title={phrase("newFolder")} onClose={onClose} className="roster-dialog">
      <label className="roster-dialog-field">
        <span>{phrase("folderName")}</span>
        <input
          autoFocus
          value={name}
          maxLength={FOLDER_LIMIT}
          onChange={(event) => setName(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter" && !event.nativeEvent.isComposing && trimmed !== "") onMove(trimmed);
          }}
        />
      </label>
      <div className="roster-dialog-actions">
        <button type="button" className="ui-button" onClick={onClose}>
          {t("ws.cancel")}
        </button>
        <button type="button" className="ui-button ui-button-primary" disabled={trimmed === ""} onClick={() => onMove(trimmed)}>
          {phrase("move")}
        </button>
      </div>
    </ModalDialog>
  );
}

export interface ArchiveConfirmProps {
  readonly name: string;
  readonly status: ArchiveStatus;
  readonly busy: boolean;
  readonly onConfirm: () => void;
  readonly onClose: () => void;
}

export function ArchiveConfirmDialog({ name, status, busy, onConfirm, onClose }: ArchiveConfirmProps) {
  const { t, phrase } = useT();
  const kindLabel = (kind: string) => phrase(kind === "group" ? "archiveGroupTask" : "archiveChatTask");
  return (
    <ModalDialog title={phrase("archiveConfirmTitle", { name })} onClose={onClose} closable={!busy} className="roster-dialog">
      <p>{phrase("archiveConfirmBody", { n: status.runs.length })}</p>
      <ul className="roster-archive-runs">
        {status.runs.map((run) => (
          <li key={run.runId}>
            <strong>{run.title || kindLabel(run.kind)}</strong>
            <span>{runLine(kindLabel(run.kind), run.taskId)}</span>
          </li>
        ))}
      </ul>
      <p className="roster-dialog-note">{phrase("undoArchiveWarning")}</p>
      {status.scheduledTasks > 0 && <p className="roster-dialog-note">{phrase("archivePauseSchedules", { n: status.scheduledTasks })}</p>}
      <div className="roster-dialog-actions">
        <button type="button" className="ui-button" disabled={busy} onClick={onClose}>
          {t("ws.cancel")}
        </button>
        <button type="button" className="ui-button ui-button-danger" disabled={busy} onClick={onConfirm}>
          {phrase("archiveConfirmAction")}
        </button>
      </div>
    </ModalDialog>
  );
}
