// Asks before a new native session; a running message must be stopped first.

import { ModalDialog } from "../../../ui/dialog/ModalDialog";
import { useT } from "../../../i18n/TranslationContext";

export interface NewSessionDialogProps {
  readonly running: boolean;
  readonly canStop: boolean;
  readonly renewDisabled: boolean;
  readonly onStop: () => void;
  readonly onRenew: () => void;
  readonly onClose: () => void;
}

export function NewSessionDialog({ running, canStop, renewDisabled, onStop, onRenew, onClose }: NewSessionDialogProps) {
  const { t } = useT();
  return (
    <ModalDialog title={t("ws.wait.newSessionTitle")} onClose={onClose} className="wait-new-session">
      <p>{t("ws.wait.newSessionBusy")}</p>
      <div className="wait-dialog-actions">
        {running ? (
          <button type="button" className="ui-button ui-button-primary" disabled={!canStop} onClick={onStop}>
            {t("ws.wait.action.stop")}
          </button>
        ) : (
          <button
            type="button"
            className="ui-button ui-button-primary"
            disabled={renewDisabled}
            onClick={() => {
              onClose();
              onRenew();
            }}
          >
            {t("ws.wait.action.new-session")}
          </button>
        )}
        <button type="button" className="ui-button" onClick={onClose}>
          {t("ws.wait.close")}
        </button>
      </div>
    </ModalDialog>
  );
}
