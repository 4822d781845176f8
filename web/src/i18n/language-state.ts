// How the Workspace interface's language state follows the events that can
// change it. A transition that changes nothing answers the previous state, so
// React skips the render.

import {
  LANGUAGE_PREFERENCE_KEY,
  languageForPreference,
  normalizeLanguage,
  storedLanguagePreference,
  systemLanguage,
  type LanguagePreference,
} from "./languages";
import type { SupportedLanguage } from "./registry";

export interface LanguageState {
  readonly preference: LanguagePreference;
  readonly locale: SupportedLanguage;
}

function keepIfSame(previous: LanguageState, next: LanguageState): LanguageState {
  return previous.preference === next.preference && previous.locale === next.locale ? previous : next;
}

export function readLanguageState(): LanguageState {
  const preference = storedLanguagePreference();
  return { preference, locale: languageForPreference(preference) };
}

/** The detail of "tavo:locale-changed"; anything unexpected means: read storage again. */
export function stateAfterLocaleChange(previous: LanguageState, detail: unknown): LanguageState {
  if (detail === "system") return keepIfSame(previous, { preference: "system", locale: systemLanguage() });
  const tag = typeof detail === "string" ? normalizeLanguage(detail) : null;
  return keepIfSame(previous, tag ? { preference: tag, locale: tag } : readLanguageState());
}

/** A storage event from another document; a null key means storage was cleared. */
export function stateAfterStorageChange(previous: LanguageState, key: string | null): LanguageState {
  return key === null || key === LANGUAGE_PREFERENCE_KEY ? keepIfSame(previous, readLanguageState()) : previous;
}

export function stateAfterSystemLanguageChange(previous: LanguageState): LanguageState {
  return previous.preference === "system"
    ? keepIfSame(previous, { preference: "system", locale: systemLanguage() })
    : previous;
}
