// One translation context for both interfaces: the translator, the page's
// language and the Workspace phrases. A widget reads it with useT instead of
// taking them as props; the interface's root provides it, a test wraps it.

import { createContext, useContext, useMemo, type ReactNode } from "react";
import { DEFAULT_LANGUAGE } from "./registry";
import { createTranslator, type Translate } from "./translator";
import { phrasesFor, type Phrase } from "./workspacePhrases";

export interface Texts {
  readonly t: Translate;
  readonly locale: string;
  readonly phrase: Phrase;
}

export function textsFor(locale: string, t: Translate = createTranslator(locale)): Texts {
  return { t, locale, phrase: phrasesFor(locale) };
}

// Outside any provider the default language reads, as the page does before
// its language is known.
const TranslationContext = createContext<Texts>(textsFor(DEFAULT_LANGUAGE));

export interface TranslationProviderProps {
  readonly locale: string;
  // The caller's translator, when it follows catalogue loads; else one for the locale.
  readonly t?: Translate;
  readonly children: ReactNode;
}

export function TranslationProvider({ locale, t, children }: TranslationProviderProps) {
  const texts = useMemo(() => textsFor(locale, t), [locale, t]);
  return <TranslationContext.Provider value={texts}>{children}</TranslationContext.Provider>;
}

export function useT(): Texts {
  return useContext(TranslationContext);
}
