// Choosing, storing and announcing the interface language.

import {
  DEFAULT_LANGUAGE,
  SUPPORTED_ENTRIES,
  isSupportedLanguage,
  supportedEntryFor,
  type SupportedLanguage,
  type SupportedLanguageEntry,
} from "./registry";

export const LANGUAGE_PREFERENCE_KEY = "tavo.locale";
export const LOCALE_CHANGED_EVENT = "tavo:locale-changed";

export type LanguagePreference = "system" | SupportedLanguage;

interface LanguageAndScript {
  readonly language: string;
  readonly script: string | null;
}

function expandWithLocaleService(text: string): LanguageAndScript | null {
  try {
    const expanded = new Intl.Locale(text).maximize();
    return { language: expanded.language, script: expanded.script ?? null };
  } catch {
    return null;
  }
}

// For texts the locale service rejects: the first part is the language, and
// the first later four-letter part is the script.
function splitByHand(text: string): LanguageAndScript {
  const [language = "", ...rest] = text.toLowerCase().split("-");
  const script = rest.find((part) => part.length === 4 && !/\d/.test(part));
  return { language, script: script ? script[0]!.toUpperCase() + script.slice(1) : null };
}

// Texts are resolved on every lookup of a message, so each answer is kept.
// A page meets a handful of language texts; the bound only keeps texts that
// arrive from outside from growing the table without end.
const resolved = new Map<string, SupportedLanguage | null>();
const KEPT_TEXTS = 64;

export function resolveLanguage(text: string): SupportedLanguage | null {
  let answer = resolved.get(text);
  if (answer === undefined) {
    answer = resolveUncached(text);
    if (resolved.size >= KEPT_TEXTS) resolved.clear();
    resolved.set(text, answer);
  }
  return answer;
}

function resolveUncached(text: string): SupportedLanguage | null {
  const cleaned = text.trim().replaceAll("_", "-");
  if (cleaned === "") return null;
  const { language, script } = expandWithLocaleService(cleaned) ?? splitByHand(cleaned);
  // A text without a script matches only an entry without one: the locale
  // service always supplies the script, so a bare "zh-" stays unresolved.
  const entry = SUPPORTED_ENTRIES.find(
    (candidate) => candidate.language === language && (candidate.script === null || candidate.script === script),
  );
  return entry ? entry.tag : null;
}

export function normalizeLanguage(text: string): SupportedLanguage | null {
  if (text === "zh") return "zh-Hans";
  if (isSupportedLanguage(text)) return text;
  return resolveLanguage(text);
}

/** The language whose catalogues serve a lookup; never fails. */
export function catalogueLanguage(text: string): SupportedLanguage {
  return normalizeLanguage(text) ?? DEFAULT_LANGUAGE;
}

export function fallbackChain(tag: SupportedLanguage): SupportedLanguage[] {
  const chain: SupportedLanguage[] = [tag, ...supportedEntryFor(tag).fallback];
  if (!chain.includes(DEFAULT_LANGUAGE)) chain.push(DEFAULT_LANGUAGE);
  return chain;
}

function readStoredText(): string | null {
  try {
    return globalThis.localStorage?.getItem(LANGUAGE_PREFERENCE_KEY) ?? null;
  } catch {
    return null;
  }
}

function writeStoredText(value: string): void {
  try {
    globalThis.localStorage?.setItem(LANGUAGE_PREFERENCE_KEY, value);
  } catch {
    // Storage may be full or disabled; the preference then lasts for this page only.
  }
}

export function storedLanguagePreference(): LanguagePreference {
  const stored = readStoredText();
  if (stored === null || stored === "system") return "system";
  return normalizeLanguage(stored) ?? "system";
}

function browserLanguages(): readonly string[] {
  const browser = typeof navigator === "undefined" ? undefined : navigator;
  if (browser?.languages && browser.languages.length > 0) return browser.languages;
  if (browser?.language) return [browser.language];
  return [DEFAULT_LANGUAGE];
}

export function systemLanguage(): SupportedLanguage {
  for (const candidate of browserLanguages()) {
    const resolved = resolveLanguage(candidate);
    if (resolved) return resolved;
  }
  return DEFAULT_LANGUAGE;
}

export function languageForPreference(preference: LanguagePreference): SupportedLanguage {
  return preference === "system" ? systemLanguage() : preference;
}

export function currentLanguage(): SupportedLanguage {
  return languageForPreference(storedLanguagePreference());
}

/** The half of the classic interface's dictionary: "zh" serves every Chinese language. */
export function legacyLanguage(): "en" | "zh" {
  return currentLanguage() === "en" ? "en" : "zh";
}

/**
 * Stores the preference and announces it, even when storage refuses the
 * write. A value that names no supported language changes nothing.
 */
export function setLanguagePreference(value: string): void {
  const preference: LanguagePreference | null = value === "system" ? "system" : normalizeLanguage(value);
  if (preference === null) return;
  writeStoredText(preference);
  if (typeof window !== "undefined") {
    window.dispatchEvent(new CustomEvent<LanguagePreference>(LOCALE_CHANGED_EVENT, { detail: preference }));
  }
}

export function applyDocumentLanguage(tag: SupportedLanguage): void {
  if (typeof document === "undefined") return;
  document.documentElement.lang = tag;
  document.documentElement.dir = supportedEntryFor(tag).dir;
}

/** "en" and every other stable language; beta languages work but are not offered. */
export function offeredLanguages(): SupportedLanguageEntry[] {
  return SUPPORTED_ENTRIES.filter((entry) => entry.tag === DEFAULT_LANGUAGE || entry.status === "stable");
}

/** The languages a select offers: the offered ones, and a stored choice that works but is not offered. */
export function languageChoices(preference: LanguagePreference): SupportedLanguageEntry[] {
  const offered = offeredLanguages();
  if (preference === "system" || offered.some((entry) => entry.tag === preference)) return offered;
  return [...offered, supportedEntryFor(preference)];
}
