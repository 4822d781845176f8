// The settings dialog over the main screen. In the production mode it opens
// its own settings session (a second Core connection and model), so browsing
// settings never disturbs the main chat; the session ends with the dialog.

import { useEffect, useRef, useState } from "react";
import { cycleFocus } from "../../../../ui/dialog/focusCycle";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import type { SettingsSlotProps } from "../../shared/slotProps";
import { SettingsFrame } from "./SettingsFrame";
import "../../../../ui/controls/controls.css";
import "../settings.css";
import { useT } from "../../../../i18n/TranslationContext";

type Opening = { readonly state: "opening" | "failed" } | { readonly state: "ready"; readonly model: WorkspaceModel };

const FOCUSABLE = "button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea:not(:disabled), summary, [tabindex='0']";

export function WorkspaceSettingsDialog(props: SettingsSlotProps) {
  const { t } = useT();
  const { model, production, onClose } = props;
  const [opening, setOpening] = useState<Opening>(() => (production ? { state: "opening" } : { state: "ready", model }));
  const dialog = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!production) return;
    let closed = false;
    let session: { close(): void } | null = null;
    const workspaceId = model.getSnapshot().workspaceId;
    model.openSettingsSession().then(
      async (opened) => {
        if (closed) return opened.close();
        session = opened;
        try {
          await opened.model.loadDirectory();
          if (workspaceId && !closed) await opened.model.selectWorkspace(workspaceId);
        } finally {
          if (!closed) setOpening({ state: "ready", model: opened.model });
        }
      },
      () => !closed && setOpening({ state: "failed" }),
    );
    return () => {
      closed = true;
      session?.close();
    };
  }, [model, production]);

  useEffect(() => {
    const previous = document.activeElement as HTMLElement | null;
    const root = dialog.current!;
    (root.querySelector<HTMLElement>("button:not(:disabled)") ?? root).focus();
    return () => {
      if (previous?.isConnected) previous.focus({ preventScroll: true });
    };
  }, []);

  const onKeyDown = (event: React.KeyboardEvent<HTMLDivElement>) => {
    if (event.key === "Escape" && opening.state !== "ready") {
      event.stopPropagation();
      onClose();
      return;
    }
    // A dialog inside (a confirmation) keeps Tab to itself.
    if (event.key !== "Tab" || event.defaultPrevented || dialog.current?.querySelector("[role=alertdialog]")) return;
    const root = dialog.current!;
    const inside = [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter((element) => !element.closest("[inert]"));
    if (inside.length > 0) cycleFocus(root, event);
  };

  return (
    <div className="settings-backdrop">
      <div ref={dialog} className="settings-dialog" role="dialog" aria-modal="true" aria-label={t("ws.settings")} tabIndex={-1} onKeyDown={onKeyDown}>
        {opening.state === "ready" ? (
          <SettingsFrame
            model={opening.model}
            initialPage={props.page}
            root={props.root}
            production={production}
            device={props.device}
            onClose={onClose}
            createSkill={props.createSkill}
          />
        ) : (
          <div className="settings-opening">
            <button type="button" className="settings-close" aria-label={t("vg.closeSettings")} onClick={onClose}>
              ×
            </button>
            <h2 className="settings-title">{t("ws.settings")}</h2>
            <p role="status">{t(opening.state === "failed" ? "ws.settings.sessionFailed" : "ws.settings.opening")}</p>
          </div>
        )}
      </div>
    </div>
  );
}
