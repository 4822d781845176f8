// What the main area shows per zone. The zones' own screens come later;
// until then each shows the loading line.

import { useT } from "../../../i18n/TranslationContext";
import type { WindowState } from "../../model/window/LegacyWindowModel";

export function ZoneContent({ state }: { readonly state: WindowState }) {
  const { t } = useT();
  if (state.zone === "projects" && state.activeSessionId === null) {
    return <p className="legacy-zone-hint">{t("pickSession")}</p>;
  }
  return (
    <p className="legacy-zone-loading" role="status" data-zone={state.zone}>
      {t("loading")}
    </p>
  );
}
