// The team's reviewed list of exact texts, kept by hand in
// quoted-english-texts.json, must equal the English catalogues word for word.
// Texts that name macOS-only places are listed in their Linux wording, key by
// key in linux-wording.json.

import { describe, expect, it } from "vitest";
import linuxWording from "../../test-fixtures/linux-wording.json";
import quotedTexts from "../../test-fixtures/quoted-english-texts.json";
import { coreCatalogues, coreMessageSource, legacyDictionary, workspaceCatalogues } from "./catalogue-checks";
import { keyNamespace } from "./catalogues";

function englishText(key: string): string | undefined {
  if (key.startsWith("core.")) {
    const message = coreCatalogues.en[key];
    return message ? coreMessageSource(message) : undefined;
  }
  const namespace = keyNamespace(key);
  return namespace ? workspaceCatalogues[namespace].en[key] : legacyDictionary.en[key];
}

const entries = Object.entries(quotedTexts as Record<string, string>);

describe("quoted English texts", () => {
  it("cover every kind of catalogue", () => {
    expect(entries.length).toBeGreaterThan(2000);
    for (const prefix of ["ws.", "vg.", "common.", "core.error.", "core.name."]) {
      expect(entries.some(([key]) => key.startsWith(prefix))).toBe(true);
    }
    expect(entries.some(([key]) => !key.includes("."))).toBe(true);
  });

  it("match the English catalogues word for word", () => {
    const mismatches = entries
      .filter(([key, text]) => englishText(key) !== text)
      .map(([key, text]) => ({ key, quoted: text, catalogue: englishText(key) }));
    expect(mismatches).toEqual([]);
  });
});

describe("Linux wording", () => {
  const reworded = Object.entries(linuxWording as Record<string, { macOS: string; linux: string }>);

  it("is what the English catalogue and the quoted texts say for each listed key", () => {
    const wrong = reworded
      .filter(([key, { linux }]) => englishText(key) !== linux || (Object.hasOwn(quotedTexts, key) && (quotedTexts as Record<string, string>)[key] !== linux))
      .map(([key]) => key);
    expect(wrong).toEqual([]);
  });
});
