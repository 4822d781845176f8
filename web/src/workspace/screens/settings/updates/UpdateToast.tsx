// The main screen's notice of a found or ready update; it never interrupts work.

import { useSyncExternalStore } from "react";
import type { DesktopUpdateController, DesktopUpdateState } from "../../../model/DesktopUpdateController";
import "../../../../ui/controls/controls.css";
import "../settings.css";
import { useT } from "../../../../i18n/TranslationContext";

export interface UpdateToastProps {
  readonly controller: DesktopUpdateController | null;
  readonly onView: () => void;
}

const none = () => () => {};
const hidden = (): DesktopUpdateState | null => null;

export function UpdateToast({ controller, onView }: UpdateToastProps) {
  const { t } = useT();
  const state = useSyncExternalStore(controller?.subscribe ?? none, controller?.getSnapshot ?? hidden);
  if (!controller || !state?.notice || !state.version) return null;
  const ready = state.phase === "ready";
  return (
    <div className="settings-update-toast" role="status">
      <strong>{ready ? t("ws.updates.toastReady") : t("ws.updates.toastAvailable", { version: state.version })}</strong>
      <p>{t("ws.updates.uninterrupted")}</p>
      <div className="settings-actions">
        <button type="button" className="ui-button" onClick={onView}>
          {t("ws.updates.view")}
        </button>
        {ready ? (
          <button type="button" className="ui-button" onClick={() => controller.hideNotice()}>
            {t("ws.updates.later")}
          </button>
        ) : (
          <>
            <button type="button" className="ui-button ui-button-primary" onClick={() => void controller.download()}>
              {t("ws.updates.now")}
            </button>
            <button type="button" className="ui-button" onClick={() => controller.later()}>
              {t("ws.updates.later")}
            </button>
            <button type="button" className="ui-button" onClick={() => controller.skip()}>
              {t("ws.updates.skip")}
            </button>
          </>
        )}
      </div>
    </div>
  );
}
