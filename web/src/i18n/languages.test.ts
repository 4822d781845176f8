import { afterEach, describe, expect, it, vi } from "vitest";
import {
  applyDocumentLanguage,
  catalogueLanguage,
  currentLanguage,
  fallbackChain,
  legacyLanguage,
  normalizeLanguage,
  offeredLanguages,
  resolveLanguage,
  setLanguagePreference,
  storedLanguagePreference,
  systemLanguage,
} from "./languages";
import { LANGUAGE_REGISTRY, SUPPORTED_ENTRIES } from "./registry";
import { stubBrowser } from "./browser-stand-ins";

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("language registry", () => {
  it("lists six languages, and the interface supports the first three in order", () => {
    expect(LANGUAGE_REGISTRY.languages.map((entry) => entry.tag)).toEqual(["en", "zh-Hans", "zh-Hant", "zh-HK", "ja", "ko"]);
    expect(SUPPORTED_ENTRIES.map(({ tag, language, script, fallback }) => ({ tag, language, script, fallback }))).toEqual([
      { tag: "en", language: "en", script: "Latn", fallback: [] },
      { tag: "zh-Hans", language: "zh", script: "Hans", fallback: ["en"] },
      { tag: "zh-Hant", language: "zh", script: "Hant", fallback: ["en"] },
    ]);
  });
});

describe("resolveLanguage", () => {
  it.each([
    ["zh", "zh-Hans"],
    ["zh-CN", "zh-Hans"],
    ["zh-SG", "zh-Hans"],
    ["zh_CN", "zh-Hans"],
    ["zh-TW", "zh-Hant"],
    ["zh-HK", "zh-Hant"],
    ["zh-Hant", "zh-Hant"],
    ["zh-Hant-CN", "zh-Hant"],
    ["en", "en"],
    ["en-GB", "en"],
    [" en-US ", "en"],
    // rejected by the locale service, so split by hand; every supported
    // language has a script, so a hand split without one matches none
    ["ZH-HANT-@@", "zh-Hant"],
    ["en-x-latn-", "en"],
    ["zh-", null],
    ["en-", null],
    ["zh-@@", null],
    ["en-!!-x", null],
    ["ja", null],
    ["fr-FR", null],
    ["ko-KR", null],
    ["", null],
    ["   ", null],
  ])("%j gives %j", (text, expected) => {
    expect(resolveLanguage(text)).toBe(expected);
  });
});

describe("normalizeLanguage and catalogueLanguage", () => {
  it.each([
    ["zh", "zh-Hans", "zh-Hans"],
    ["en", "en", "en"],
    ["zh-Hans", "zh-Hans", "zh-Hans"],
    ["zh-Hant", "zh-Hant", "zh-Hant"],
    ["zh-HK", "zh-Hant", "zh-Hant"],
    ["ja", null, "en"],
    ["system", null, "en"],
  ])("%j normalizes to %j and looks up in %j", (text, normalized, catalogue) => {
    expect(normalizeLanguage(text)).toBe(normalized);
    expect(catalogueLanguage(text)).toBe(catalogue);
  });
});

describe("fallbackChain", () => {
  it.each([
    ["en", ["en"]],
    ["zh-Hans", ["zh-Hans", "en"]],
    ["zh-Hant", ["zh-Hant", "en"]],
  ] as const)("%s falls back along %j", (tag, chain) => {
    expect(fallbackChain(tag)).toEqual(chain);
  });
});

describe("stored preference", () => {
  it.each([
    [undefined, "system"],
    ["system", "system"],
    ["en", "en"],
    ["zh", "zh-Hans"],
    ["zh-HK", "zh-Hant"],
    ["ja", "system"],
    ["", "system"],
  ])("stored %j reads as %j", (stored, expected) => {
    stubBrowser({ stored });
    expect(storedLanguagePreference()).toBe(expected);
  });

  it("reads as system when storage cannot be read", () => {
    stubBrowser({ stored: "en", storageFails: "read" });
    expect(storedLanguagePreference()).toBe("system");
  });

  it("reads as system without any storage", () => {
    vi.stubGlobal("localStorage", undefined);
    expect(storedLanguagePreference()).toBe("system");
  });
});

describe("system and current language", () => {
  it.each([
    [["fr-FR", "zh-TW"], undefined, "zh-Hant"],
    [["fr-FR"], undefined, "en"],
    [["ja-JP", "zh-CN", "en-US"], undefined, "zh-Hans"],
    [[], "zh-CN", "zh-Hans"],
    [[], undefined, "en"],
  ])("languages %j with language %j give %j", (languages, language, expected) => {
    stubBrowser({ languages, language });
    expect(systemLanguage()).toBe(expected);
  });

  it("is English without a browser", () => {
    vi.stubGlobal("navigator", undefined);
    expect(systemLanguage()).toBe("en");
  });

  it.each([
    ["system", ["zh-TW"], "zh-Hant", "zh"],
    [undefined, ["en-GB"], "en", "en"],
    ["zh-Hans", ["en-US"], "zh-Hans", "zh"],
    ["en", ["zh-CN"], "en", "en"],
  ])("stored %j with system %j: current %j, older interface %j", (stored, languages, current, legacy) => {
    stubBrowser({ stored, languages });
    expect(currentLanguage()).toBe(current);
    expect(legacyLanguage()).toBe(legacy);
  });
});

describe("setLanguagePreference", () => {
  it.each([
    ["system", "system"],
    ["zh", "zh-Hans"],
    ["zh-TW", "zh-Hant"],
    ["en", "en"],
  ])("stores %j as %j and announces it", (value, stored) => {
    const { storage, events } = stubBrowser();
    setLanguagePreference(value);
    expect(storage.values.get("tavo.locale")).toBe(stored);
    expect(events.map((event) => event.detail)).toEqual([stored]);
  });

  it("still announces the choice when storage refuses the write", () => {
    const { storage, events } = stubBrowser({ storageFails: "write" });
    setLanguagePreference("zh-Hant");
    expect(storage.values.size).toBe(0);
    expect(events.map((event) => event.detail)).toEqual(["zh-Hant"]);
  });

  it("ignores a value that names no supported language", () => {
    const { storage, events } = stubBrowser({ stored: "en" });
    setLanguagePreference("ja");
    expect(storage.values.get("tavo.locale")).toBe("en");
    expect(events).toEqual([]);
  });
});

describe("offered languages and document language", () => {
  it("offers English and Simplified Chinese only, while a stored zh-Hant still works", () => {
    expect(offeredLanguages().map((entry) => entry.nativeName)).toEqual(["English", "简体中文"]);
    stubBrowser({ stored: "zh-Hant" });
    expect(currentLanguage()).toBe("zh-Hant");
  });

  it("sets the document's lang and dir", () => {
    const documentElement = { lang: "", dir: "" };
    vi.stubGlobal("document", { documentElement });
    applyDocumentLanguage("zh-Hant");
    expect(documentElement).toEqual({ lang: "zh-Hant", dir: "ltr" });
  });
});
