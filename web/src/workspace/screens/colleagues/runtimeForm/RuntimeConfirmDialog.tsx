// Confirms an engine change, a first use or an updated engine file before
// it runs: which file (version and path), how it signs in, and whether the
// colleague keeps its conversation.

import { ModalDialog } from "../../../../ui/dialog/ModalDialog";
import type { Restart } from "../../../model/colleagueOperations";
import { useT } from "../../../../i18n/TranslationContext";

export interface RuntimeConfirmDialogProps {
  readonly engine: string;
  readonly runtimeId: string;
  readonly name: string;
  readonly use: string;
  readonly engineChanged: boolean;
  readonly fields: string;
  readonly version: string | null;
  readonly path: string | null;
  readonly loginSource: "host" | "isolated";
  readonly onLoginSource: (source: "host" | "isolated") => void;
  readonly restart: Restart;
  readonly onRestart: (restart: Restart) => void;
  readonly freshBlocked: boolean;
  readonly applying: boolean;
  readonly canApply: boolean;
  readonly error: string;
  readonly onConfirm: () => void;
  readonly onClose: () => void;
}

export function RuntimeConfirmDialog(props: RuntimeConfirmDialogProps) {
  const { t } = useT();
  const { engine, name, use, applying } = props;
  const confirming = use === "confirm_first_use" || use === "confirm_update";
  const title =
    use === "confirm_update"
      ? t("ws.rf.confirmUpdateTitle", { engine })
      : use === "confirm_first_use"
        ? t("ws.rf.confirmFirstTitle", { engine, name })
        : t("ws.rf.confirmChangeTitle", { engine, name });
  const separateLogin = props.runtimeId === "codex" || props.runtimeId === "claude";
  return (
    <ModalDialog title={title} onClose={props.onClose} closable={!applying} className="runtime-confirm">
      {props.fields && <p>{t("ws.rf.changes", { fields: props.fields })}</p>}
      {confirming && (
        <>
          <p className="settings-note">{t(use === "confirm_update" ? "ws.rf.confirmUpdateNote" : "ws.rf.confirmFirstNote")}</p>
          {props.version && <p>{t("ws.rf.version", { version: props.version })}</p>}
          {props.path && <code className="settings-mono">{props.path}</code>}
          <p className="settings-note">{t("ws.runtimeExpansion.hostLogin")}</p>
          {separateLogin && (
            <details>
              <summary>{t("ws.rf.loginMethod")}</summary>
              {(["host", "isolated"] as const).map((source) => (
                <label key={source} className="runtime-choice">
                  <input type="radio" name="rf-login" checked={props.loginSource === source} onChange={() => props.onLoginSource(source)} />
                  {t(source === "host" ? "ws.rf.loginHost" : "ws.rf.loginIsolated")}
                </label>
              ))}
            </details>
          )}
        </>
      )}
      {props.engineChanged && (
        <fieldset className="runtime-restart">
          <label className="runtime-choice">
            <input type="radio" name="rf-restart" checked={props.restart === "keep"} onChange={() => props.onRestart("keep")} />
            {t("ws.rf.chatKeep")}
          </label>
          <label className="runtime-choice">
            <input type="radio" name="rf-restart" disabled={props.freshBlocked} checked={props.restart === "fresh"} onChange={() => props.onRestart("fresh")} />
            {t("ws.rf.chatFresh")}
          </label>
          {props.freshBlocked && <p className="settings-note">{t("ws.rf.chatFreshBlocked")}</p>}
        </fieldset>
      )}
      {props.error && (
        <p className="settings-alert" role="alert">
          {props.error}
        </p>
      )}
      <div className="dialog-actions">
        <button type="button" className="ui-button" disabled={applying} onClick={props.onClose}>
          {t("ws.rf.cancel")}
        </button>
        <button
          type="button"
          className="ui-button ui-button-primary"
          autoFocus
          disabled={applying || !props.canApply || (props.restart === "fresh" && props.freshBlocked)}
          onClick={props.onConfirm}
        >
          {t(applying ? "ws.rf.applying" : "ws.rf.confirmAction")}
        </button>
      </div>
    </ModalDialog>
  );
}
