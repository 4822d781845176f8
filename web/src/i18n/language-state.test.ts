import { afterEach, describe, expect, it, vi } from "vitest";
import {
  readLanguageState,
  stateAfterLocaleChange,
  stateAfterStorageChange,
  stateAfterSystemLanguageChange,
  type LanguageState,
} from "./language-state";
import { stubBrowser } from "./browser-stand-ins";

afterEach(() => {
  vi.unstubAllGlobals();
});

const english: LanguageState = { preference: "en", locale: "en" };
const systemEnglish: LanguageState = { preference: "system", locale: "en" };

describe("language state transitions", () => {
  it("reads the stored preference with system resolved", () => {
    stubBrowser({ stored: "system", languages: ["zh-HK"] });
    expect(readLanguageState()).toEqual({ preference: "system", locale: "zh-Hant" });
  });

  it.each([
    ["zh", { preference: "zh-Hans", locale: "zh-Hans" }],
    ["zh-TW", { preference: "zh-Hant", locale: "zh-Hant" }],
    ["system", { preference: "system", locale: "zh-Hans" }],
    // anything else rereads storage, which holds "zh-Hant"
    ["ja", { preference: "zh-Hant", locale: "zh-Hant" }],
    [42, { preference: "zh-Hant", locale: "zh-Hant" }],
  ])("a locale-changed detail %j gives %j", (detail, expected) => {
    stubBrowser({ stored: "zh-Hant", languages: ["zh-CN"] });
    expect(stateAfterLocaleChange(english, detail)).toEqual(expected);
  });

  it("keeps the same state object when nothing changed", () => {
    stubBrowser({ stored: "en" });
    expect(stateAfterLocaleChange(english, "en")).toBe(english);
    expect(stateAfterStorageChange(english, "tavo.locale")).toBe(english);
    expect(stateAfterSystemLanguageChange(english)).toBe(english);
  });

  it.each([
    ["tavo.locale", { preference: "zh-Hans", locale: "zh-Hans" }],
    [null, { preference: "zh-Hans", locale: "zh-Hans" }],
    ["tavo.theme", english],
  ])("a storage event for key %j gives %j", (key, expected) => {
    stubBrowser({ stored: "zh" });
    expect(stateAfterStorageChange(english, key)).toEqual(expected);
  });

  it("follows a system language change only while the preference is system", () => {
    stubBrowser({ languages: ["zh-TW"] });
    expect(stateAfterSystemLanguageChange(systemEnglish)).toEqual({ preference: "system", locale: "zh-Hant" });
    expect(stateAfterSystemLanguageChange(english)).toBe(english);
  });
});
