// What the client needs from the language and catalogue code. The client keeps
// no texts of its own, so the catalogues stay the single source.

export type CoreMessageParams = Readonly<Record<string, string | number>>;

export interface CoreErrorRow {
  readonly code: string;
  readonly key: string;
  readonly params: readonly string[];
}

export interface CoreLocalization {
  // The interface language in force right now ("en", "zh-Hans" or "zh-Hant").
  currentLanguage(): string;
  // The language's fallback tags from the language registry, without itself.
  fallbackOf(language: string): readonly string[];
  // The Core error catalogue row for a code, if there is one.
  coreErrorRow(code: string): CoreErrorRow | undefined;
  formatCoreMessage(key: string, language: string, params: CoreMessageParams): string;
}

export interface ClientLocale {
  readonly tag: string;
  readonly fallback: readonly string[];
}

// Read afresh for every request so that a language change reaches the next one.
export function clientLocaleOf(localization: CoreLocalization): ClientLocale {
  const tag = localization.currentLanguage();
  return { tag, fallback: [...localization.fallbackOf(tag)] };
}
