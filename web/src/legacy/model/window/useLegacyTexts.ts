// The window's translator: the dictionary half of its locale, loaded once;
// texts show their keys only until it arrives.

import { useEffect, useMemo, useState } from "react";
import { createTranslator, loadLegacyDictionary, type Translate } from "../../../i18n";
import type { WindowLocale } from "./LegacyWindowModel";

export function useLegacyTranslator(locale: WindowLocale): { readonly t: Translate; readonly ready: boolean } {
  const [loaded, setLoaded] = useState<WindowLocale | null>(null);
  useEffect(() => {
    let current = true;
    loadLegacyDictionary(locale).then(
      () => current && setLoaded(locale),
      () => {},
    );
    return () => {
      current = false;
    };
  }, [locale]);
  // A new translator once the half arrives, so the texts render again.
  const t = useMemo(() => {
    void loaded;
    return createTranslator(locale === "en" ? "en" : "zh-Hans");
  }, [locale, loaded]);
  return { t, ready: loaded === locale };
}
