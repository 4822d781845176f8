// The colleagues sidebar's way into this computer's coding sessions.

import { useT } from "../../../i18n/TranslationContext";
import type { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import "./external.css";

export function CodingRecoveryEntry({ window }: { readonly window: LegacyWindowModel }) {
  const { t } = useT();
  return (
    <div className="external-entry">
      <button type="button" className="ui-button" onClick={() => window.setInbox("external")}>
        {t("codingRecoveryOpen")}
      </button>
      <span>{t("codingRecoveryDescription")}</span>
    </div>
  );
}
