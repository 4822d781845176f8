// The two small dialogs of the main screen: a new Workspace, and a new name
// for the current one.

import { useState } from "react";
import { ModalDialog } from "../../../ui/dialog/ModalDialog";
import { useT } from "../../../i18n/TranslationContext";

const NAME_LIMIT = 80;

export interface NewWorkspaceDialogProps {
  readonly loading: boolean;
  readonly onCreate: (name: string) => void;
  readonly onClose: () => void;
}

export function NewWorkspaceDialog({ loading, onCreate, onClose }: NewWorkspaceDialogProps) {
  const { t } = useT();
  const [name, setName] = useState(() => t("ws.space.default"));
  const create = () => {
    if (name.trim() !== "" && !loading) onCreate(name);
  };
  return (
    <ModalDialog title={t("ws.space.new")} onClose={onClose} className="main-dialog">
      <h3 className="main-dialog-heading">{t("ws.create.title")}</h3>
      <p className="main-muted">{t("ws.create.body")}</p>
      <label className="main-field">
        <span>{t("ws.create.name")}</span>
        <input
          autoFocus
          value={name}
          maxLength={NAME_LIMIT}
          onChange={(event) => setName(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter" && !event.nativeEvent.isComposing) create();
          }}
        />
      </label>
      <div className="dialog-actions">
        <button type="button" className="main-button" disabled={loading || name.trim() === ""} onClick={create}>
          {t("ws.space.new")}
        </button>
      </div>
    </ModalDialog>
  );
}

export interface RenameWorkspaceDialogProps {
  readonly label: string;
  readonly onRename: (name: string) => Promise<void>;
  readonly onFailed: () => void;
  readonly onClose: () => void;
}

export function RenameWorkspaceDialog({ label, onRename, onFailed, onClose }: RenameWorkspaceDialogProps) {
  const { t, phrase } = useT();
  const [name, setName] = useState(label);
  const [saving, setSaving] = useState(false);
  const apply = async () => {
    if (saving || name.trim() === "") return;
    setSaving(true);
    try {
      await onRename(name.trim());
      onClose();
    } catch {
      // The dialog stays with the typed name, so the user can retry.
      onFailed();
    } finally {
      setSaving(false);
    }
  };
  return (
    <ModalDialog title={phrase("renameWorkspace")} onClose={onClose} closable={!saving} className="main-dialog">
      <input
        className="main-field-input"
        autoFocus
        aria-label={phrase("renameWorkspace")}
        value={name}
        maxLength={NAME_LIMIT}
        onChange={(event) => setName(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter" && !event.nativeEvent.isComposing) void apply();
        }}
      />
      <div className="dialog-actions">
        <button type="button" className="main-button main-button-quiet" disabled={saving} onClick={onClose}>
          {t("ws.cancel")}
        </button>
        <button type="button" className="main-button" disabled={saving || name.trim() === ""} onClick={() => void apply()}>
          {t("ws.rf.apply")}
        </button>
      </div>
    </ModalDialog>
  );
}
