// Filling "{name}" placeholders and joining lists for the interface language.

import { lookupMessage } from "./catalogues";
import { catalogueLanguage } from "./languages";
import { listFormat } from "./intlFormats";

export type MessageParams = Readonly<Record<string, unknown>>;

const PLACEHOLDER = /\{(\w+)\}/g;

/** Every "{name}" in the text, in order of appearance, without repeats. */
export function placeholderNames(text: string): string[] {
  return [...new Set([...text.matchAll(PLACEHOLDER)].map((match) => match[1]!))];
}

/**
 * Replaces each placeholder whose parameter the filter accepts; the others
 * stay as written so a missing value is visible instead of silently empty.
 */
export function fillPlaceholders(
  text: string,
  params: MessageParams,
  accepts: (value: unknown) => boolean = () => true,
): string {
  return text.replace(PLACEHOLDER, (placeholder, name: string) =>
    Object.hasOwn(params, name) && accepts(params[name]) ? String(params[name]) : placeholder,
  );
}

export function formatMessage(language: string, key: string, params: MessageParams = {}): string {
  return fillPlaceholders(lookupMessage(language, key), params);
}

/** Short items such as field names: "、" in Chinese, ", " otherwise. */
export function joinList(language: string, items: readonly string[]): string {
  const tag = catalogueLanguage(language);
  return items.join(tag === "zh-Hans" || tag === "zh-Hant" ? "、" : ", ");
}

/** Names in a sentence, joined as the language joins a list ("A, B, and C", "A、B和C"). */
export function listNames(language: string, names: readonly string[]): string {
  return listFormat(catalogueLanguage(language), { type: "conjunction" }).format(names);
}
