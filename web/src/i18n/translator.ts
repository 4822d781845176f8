// One translator for both interfaces: Workspace catalogue keys first, then the
// classic interface's dictionary, else the key itself.

import { isCatalogueKey, lookupMessage } from "./catalogues";
import { legacyText, type LegacyHalf } from "./legacy-dictionary";
import { normalizeLanguage } from "./languages";
import { fillPlaceholders, formatMessage, type MessageParams } from "./messages";
import { DEFAULT_LANGUAGE } from "./registry";

export type Translate = (key: string, params?: MessageParams) => string;

const isPresent = (value: unknown) => value !== null && value !== undefined;

export function createTranslator(language: string): Translate {
  const tag = normalizeLanguage(language) ?? DEFAULT_LANGUAGE;
  const half: LegacyHalf = tag === "en" ? "en" : "zh";
  return (key, params = {}) => {
    if (isCatalogueKey(key)) return formatMessage(tag, key, params);
    const legacy = legacyText(half, key);
    if (legacy !== undefined) return fillPlaceholders(legacy, params, isPresent);
    return lookupMessage(tag, key);
  };
}
