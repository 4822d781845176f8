// Asks before an unsaved draft is thrown away. Focus starts on "Keep editing"
// and returns where it was when the question ends.

import { useEffect, useRef } from "react";
import { useT } from "../../i18n/TranslationContext";

export interface DiscardConfirmationProps {
  readonly onKeep: () => void;
  readonly onLeave: () => void;
}

export function DiscardConfirmation({ onKeep, onLeave }: DiscardConfirmationProps) {
  const { t } = useT();
  const keep = useRef<HTMLButtonElement>(null);
  const leave = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    const previous = document.activeElement as HTMLElement | null;
    keep.current?.focus();
    return () => {
      if (previous?.isConnected) previous.focus({ preventScroll: true });
    };
  }, []);

  return (
    <div className="settings-confirm-backdrop">
      <div
        className="settings-confirm"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="settings-discard-title"
        aria-describedby="settings-discard-body"
        onKeyDown={(event) => {
          event.stopPropagation();
          if (event.key === "Escape") {
            event.preventDefault();
            onKeep();
          } else if (event.key === "Tab") {
            event.preventDefault();
            (document.activeElement === keep.current ? leave : keep).current?.focus();
          } else if ((event.metaKey || event.ctrlKey) && event.key === ",") {
            event.preventDefault();
          }
        }}
      >
        <h3 id="settings-discard-title">{t("ws.settings.discard.title")}</h3>
        <p id="settings-discard-body">{t("ws.settings.discard.body")}</p>
        <div className="settings-actions">
          <button ref={keep} type="button" className="ui-button ui-button-primary" onClick={onKeep}>
            {t("ws.settings.discard.keep")}
          </button>
          <button ref={leave} type="button" className="ui-button" onClick={onLeave}>
            {t("ws.settings.discard.leave")}
          </button>
        </div>
      </div>
    </div>
  );
}
