// The Workspace interface's translation hook: follows language changes made in
// this page, in other pages of the app and in the system settings.

import { useEffect, useMemo, useState } from "react";
import { loadCatalogues } from "./catalogues";
import {
  LOCALE_CHANGED_EVENT,
  applyDocumentLanguage,
  setLanguagePreference,
  type LanguagePreference,
} from "./languages";
import {
  readLanguageState,
  stateAfterLocaleChange,
  stateAfterStorageChange,
  stateAfterSystemLanguageChange,
} from "./language-state";
import type { SupportedLanguage } from "./registry";
import { createTranslator, type Translate } from "./translator";

export interface Translation {
  readonly preference: LanguagePreference;
  readonly locale: SupportedLanguage;
  readonly t: Translate;
  readonly changeLocale: (value: string) => void;
}

export function useTranslation(): Translation {
  const [state, setState] = useState(readLanguageState);
  // Bumped when the locale's catalogues arrive, so screens render their texts.
  const [cataloguesLoaded, setCataloguesLoaded] = useState(0);

  useEffect(() => {
    const onLocaleChanged = (event: Event) =>
      setState((previous) => stateAfterLocaleChange(previous, (event as CustomEvent<unknown>).detail));
    const onStorage = (event: StorageEvent) => setState((previous) => stateAfterStorageChange(previous, event.key));
    const onLanguageChange = () => setState(stateAfterSystemLanguageChange);
    window.addEventListener(LOCALE_CHANGED_EVENT, onLocaleChanged);
    window.addEventListener("storage", onStorage);
    window.addEventListener("languagechange", onLanguageChange);
    return () => {
      window.removeEventListener(LOCALE_CHANGED_EVENT, onLocaleChanged);
      window.removeEventListener("storage", onStorage);
      window.removeEventListener("languagechange", onLanguageChange);
    };
  }, []);

  useEffect(() => {
    applyDocumentLanguage(state.locale);
    let current = true;
    loadCatalogues(state.locale).then(
      () => current && setCataloguesLoaded((count) => count + 1),
      // A catalogue that fails to load leaves its keys visible; nothing else breaks.
      () => {},
    );
    return () => {
      current = false;
    };
  }, [state.locale]);

  const t = useMemo(() => createTranslator(state.locale), [state.locale, cataloguesLoaded]);
  return { preference: state.preference, locale: state.locale, t, changeLocale: setLanguagePreference };
}
