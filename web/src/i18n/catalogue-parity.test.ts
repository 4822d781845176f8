// Completeness of the Chinese catalogues. These checks fail until every text
// is translated; each failure names the catalogue and the keys to fix.

import { describe, expect, it } from "vitest";
import {
  coreArguments,
  coreCatalogues,
  coreMessageSource,
  legacyDictionary,
  placeholderSet,
  summary,
  workspaceCatalogues,
} from "./catalogue-checks";
import type { Catalogue } from "./catalogues";

interface FlatPair {
  readonly name: string;
  readonly english: Catalogue;
  readonly translated: Catalogue;
}

const flatPairs: FlatPair[] = [
  ...(["ws", "vg", "common"] as const).flatMap((namespace) =>
    (["zh-Hans", "zh-Hant"] as const).map((language) => ({
      name: `${namespace}.${language}`,
      english: workspaceCatalogues[namespace].en,
      translated: workspaceCatalogues[namespace][language],
    })),
  ),
  { name: "legacy.zh", english: legacyDictionary.en, translated: legacyDictionary.zh },
];

describe.each(flatPairs)("Chinese catalogue $name", ({ english, translated }) => {
  const englishKeys = Object.keys(english);
  const present = Object.entries(translated);

  it("has every English key", () => {
    const missing = englishKeys.filter((key) => !Object.hasOwn(translated, key));
    expect(missing.length, summary("keys missing", missing)).toBe(0);
  });

  it("has no key of its own", () => {
    const extra = present.map(([key]) => key).filter((key) => !Object.hasOwn(english, key));
    expect(extra.length, summary("keys unknown in English", extra)).toBe(0);
  });

  it("has no empty text", () => {
    const empty = present.filter(([, text]) => typeof text !== "string" || text.trim() === "").map(([key]) => key);
    expect(empty.length, summary("empty texts", empty)).toBe(0);
  });

  it("keeps the placeholders of each English text", () => {
    const changed = present
      .filter(([key, text]) => Object.hasOwn(english, key) && placeholderSet(text ?? "").join() !== placeholderSet(english[key]!).join())
      .map(([key]) => key);
    expect(changed.length, summary("texts with other placeholders than English", changed)).toBe(0);
  });
});

describe("Chinese Workspace Core messages", () => {
  const englishKeys = Object.keys(coreCatalogues.en);

  it("zh-Hans has every key", () => {
    const missing = englishKeys.filter((key) => !Object.hasOwn(coreCatalogues["zh-Hans"], key));
    expect(missing.length, summary("keys missing", missing)).toBe(0);
  });

  it("zh-Hant has exactly the five location names", () => {
    expect(Object.keys(coreCatalogues["zh-Hant"]).sort()).toEqual(
      englishKeys.filter((key) => key.startsWith("core.location.")).sort(),
    );
  });

  it.each(["zh-Hans", "zh-Hant"] as const)("%s reads the same parameters as English and has no empty message", (language) => {
    const wrong = Object.entries(coreCatalogues[language])
      .filter(([key, message]) => {
        const source = coreCatalogues.en[key];
        return !source || !message || message.length === 0 || coreArguments(message).join() !== coreArguments(source).join();
      })
      .map(([key]) => key);
    expect(wrong.length, summary("messages unlike English", wrong)).toBe(0);
  });
});

// On Linux there is no Mac, Finder or Keychain to point at; texts that say
// why something needs macOS name the system itself and may stay.
const MACOS_ONLY_PLACE = /\bMac\b|Finder|Keychain/;

describe("texts for Linux", () => {
  const everyText: [string, string][] = [
    ...flatPairs.flatMap(({ name, english, translated }) => [
      ...Object.entries(english).map(([key, text]): [string, string] => [`${name.split(".")[0]}.en ${key}`, text ?? ""]),
      ...Object.entries(translated).map(([key, text]): [string, string] => [`${name} ${key}`, text ?? ""]),
    ]),
    ...Object.entries(coreCatalogues).flatMap(([language, catalogue]) =>
      Object.entries(catalogue).map(([key, message]): [string, string] => [`core.${language} ${key}`, message ? coreMessageSource(message) : ""]),
    ),
  ];

  it("name no macOS-only place in any language", () => {
    const named = [...new Set(everyText.filter(([, text]) => MACOS_ONLY_PLACE.test(text)).map(([where]) => where))];
    expect(named).toEqual([]);
  });
});
