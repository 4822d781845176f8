// Every catalogue module, read eagerly, for the tests that check the data.

import commonEn from "./catalogues/common.en";
import commonZhHans from "./catalogues/common.zh-Hans";
import commonZhHant from "./catalogues/common.zh-Hant";
import coreEn from "./catalogues/core.en";
import coreZhHans from "./catalogues/core.zh-Hans";
import coreZhHant from "./catalogues/core.zh-Hant";
import legacyEn from "./catalogues/legacy.en";
import legacyZh from "./catalogues/legacy.zh";
import vgEn from "./catalogues/vg.en";
import vgZhHans from "./catalogues/vg.zh-Hans";
import vgZhHant from "./catalogues/vg.zh-Hant";
import wsEn from "./catalogues/ws.en";
import wsZhHans from "./catalogues/ws.zh-Hans";
import wsZhHant from "./catalogues/ws.zh-Hant";
import type { Catalogue } from "./catalogues";
import type { CoreMessage } from "./core-message-parts";
import { placeholderNames } from "./messages";

export type CoreCatalogue = Readonly<Record<string, CoreMessage | undefined>>;

export const workspaceCatalogues: Readonly<Record<"ws" | "vg" | "common", Readonly<Record<"en" | "zh-Hans" | "zh-Hant", Catalogue>>>> = {
  ws: { en: wsEn, "zh-Hans": wsZhHans, "zh-Hant": wsZhHant },
  vg: { en: vgEn, "zh-Hans": vgZhHans, "zh-Hant": vgZhHant },
  common: { en: commonEn, "zh-Hans": commonZhHans, "zh-Hant": commonZhHant },
};

export const legacyDictionary: Readonly<Record<"en" | "zh", Catalogue>> = { en: legacyEn, zh: legacyZh };

export const coreCatalogues: Readonly<Record<"en" | "zh-Hans" | "zh-Hant", CoreCatalogue>> = {
  en: coreEn,
  "zh-Hans": coreZhHans,
  "zh-Hant": coreZhHant,
};

/** Placeholder names, sorted, so two texts compare regardless of word order. */
export function placeholderSet(text: string): string[] {
  return placeholderNames(text).sort();
}

/** Every parameter name that a compiled message reads, sorted. */
export function coreArguments(message: CoreMessage): string[] {
  const names = new Set<string>();
  const visit = (parts: CoreMessage) => {
    for (const part of parts) {
      if (part[0] === "text" || part[0] === "pound") continue;
      names.add(part[1]);
      if (part[0] === "select" || part[0] === "plural" || part[0] === "selectordinal") Object.values(part[2]).forEach(visit);
    }
  };
  visit(message);
  return [...names].sort();
}

/** A compiled message written back as text, with "{name}" for each argument. */
export function coreMessageSource(message: CoreMessage): string {
  return message.map((part) => (part[0] === "text" ? part[1] : part[0] === "arg" ? `{${part[1]}}` : `<${part[0]}>`)).join("");
}

/** A readable summary of a list of offending keys for a failed assertion. */
export function summary(what: string, keys: readonly string[]): string {
  const shown = keys.slice(0, 12).join(", ");
  return `${keys.length} ${what}${keys.length > 12 ? `, first: ${shown} …` : `: ${shown}`}`;
}
