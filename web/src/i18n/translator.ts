// One translator for both interfaces: Workspace catalogue keys first, then the
// classic interface's dictionary, else the key itself.

import { isCatalogueKey, lookupMessage } from "./catalogues";
import { legacyText, type LegacyHalf } from "./legacy-dictionary";
import { normalizeLanguage } from "./languages";
import { fillPlaceholders, formatMessage, type MessageParams } from "./messages";
import { DEFAULT_LANGUAGE } from "./registry";
import { pluralRules } from "./intlFormats";

export type Translate = (key: string, params?: MessageParams) => string;

const isPresent = (value: unknown) => value !== null && value !== undefined;

// A count of one reads the key's ".one" text where the catalogue has one, so
// English says "1 message", never "1 messages".
function countedKey(tag: string, key: string, params: MessageParams): string {
  const count = params.n ?? params.count;
  if (typeof count !== "number" || pluralRules(tag).select(count) !== "one") return key;
  return isCatalogueKey(`${key}.one`) ? `${key}.one` : key;
}

export function createTranslator(language: string): Translate {
  const tag = normalizeLanguage(language) ?? DEFAULT_LANGUAGE;
  const half: LegacyHalf = tag === "en" ? "en" : "zh";
  return (key, params = {}) => {
    if (isCatalogueKey(key)) return formatMessage(tag, countedKey(tag, key, params), params);
    const legacy = legacyText(half, key);
    if (legacy !== undefined) return fillPlaceholders(legacy, params, isPresent);
    return lookupMessage(tag, key);
  };
}
