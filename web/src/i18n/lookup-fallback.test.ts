// Fallback between languages, with small stand-in Chinese catalogues so the
// cases hold whatever the real translations contain.

import { beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues, lookupMessage } from "./catalogues";
import { loadLegacyDictionary } from "./legacy-dictionary";
import { createTranslator } from "./translator";

vi.mock("./catalogues/vg.zh-Hans", () => ({ default: { "vg.tasks": "任务", "vg.idle": "空闲" } }));
vi.mock("./catalogues/vg.zh-Hant", () => ({ default: { "vg.tasks": "任務" } }));
vi.mock("./catalogues/legacy.zh", () => ({ default: { cancel: "取消", taskAuthenticationTarget: "登录目标：{target}" } }));

beforeAll(async () => {
  await Promise.all([loadCatalogues("zh-Hans", ["vg"]), loadCatalogues("zh-Hant", ["vg"])]);
  await Promise.all([loadLegacyDictionary("en"), loadLegacyDictionary("zh")]);
});

describe("catalogue fallback", () => {
  it.each([
    ["zh-Hans", "vg.tasks", "任务"],
    ["zh-Hant", "vg.tasks", "任務"],
    // missing in Traditional Chinese: English, not Simplified Chinese
    ["zh-Hant", "vg.idle", "Idle"],
    ["zh-Hans", "vg.running", "Running"],
    ["zh", "vg.tasks", "任务"],
    ["zh-TW", "vg.tasks", "任務"],
  ])("%s %s shows %j", (language, key, expected) => {
    expect(lookupMessage(language, key)).toBe(expected);
  });
});

describe("the older interface's dictionary", () => {
  it.each([
    ["zh-Hans", "cancel", "取消"],
    ["zh-Hant", "cancel", "取消"],
    ["en", "cancel", "Cancel"],
    ["zh-Hant", "taskAuthenticationTarget", "登录目标：{target}"],
    // a key missing from the Chinese half is not taken from the English half
    ["zh-Hans", "send", "send"],
  ])("%s %s shows %j", (language, key, expected) => {
    expect(createTranslator(language)(key)).toBe(expected);
  });
});
