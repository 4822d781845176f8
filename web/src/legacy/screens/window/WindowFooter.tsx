// The engine line: its version and the route it answers on.

import { useT } from "../../../i18n/TranslationContext";
import type { EngineInfo } from "../../model/window/connection";
import { localTexts } from "../../model/window/localTexts";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { WINDOW_TEXTS } from "./windowTexts";

export function WindowFooter({ locale, engineInfo }: { readonly locale: WindowLocale; readonly engineInfo: EngineInfo }) {
  const { t } = useT();
  const version = engineInfo.version || localTexts(WINDOW_TEXTS, locale).unknownVersion;
  return (
    <footer className="legacy-footer">
      <span title={`${t("engineVersion")} ${version}`}>
        {t("engineShort")} <span className="legacy-footer-version" data-engine-version>
          {version}
        </span>
      </span>
      <span className="legacy-footer-route" data-engine-route>
        {engineInfo.provider}:{engineInfo.model}
      </span>
    </footer>
  );
}
