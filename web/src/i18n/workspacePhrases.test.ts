import { describe, expect, it } from "vitest";
import { placeholderNames } from "./messages";
import { phrase, WorkspacePhrases, type PhraseKey } from "./workspacePhrases";

describe("WorkspacePhrases", () => {
  it("holds 135 phrases whose three texts share their placeholders", () => {
    const rows = Object.entries(WorkspacePhrases);
    expect(rows).toHaveLength(135);
    for (const [key, row] of rows) {
      const names = row.map((text) => placeholderNames(text).sort().join(","));
      expect(new Set(names).size, key).toBe(1);
      for (const text of row) expect(text.trim(), key).not.toBe("");
    }
  });

  it.each([
    ["en", "Show in folder"],
    ["zh-Hant", "在資料夾中顯示"],
    ["zh-Hans", "在文件夹中显示"],
    ["ja", "在文件夹中显示"],
  ])("reads %s from its column", (locale, text) => {
    expect(phrase(locale, "reveal")).toBe(text);
  });

  it("fills placeholders and leaves a missing one unchanged", () => {
    expect(phrase("en", "originalLocation", { path: "/tmp/a.png" })).toBe("Was at: /tmp/a.png");
    expect(phrase("en", "originalLocation")).toBe("Was at: {path}");
  });

  it.each([
    ["en", "unreadCount", 1, "1 unread message"],
    ["en", "unreadCount", 3, "3 unread messages"],
    ["en", "pausedSchedules", 1, "1 scheduled task paused. "],
    ["en", "pausedCount", 1, "1 scheduled task paused"],
    ["zh-Hans", "pausedCount", 1, "1 个定时任务已暂停"],
  ] as const)("in %s, %s with a count of %d reads %j", (locale, key, n, text) => {
    expect(phrase(locale, key, { n })).toBe(text);
  });

  it("names no macOS-only place", () => {
    const texts = Object.keys(WorkspacePhrases).map((key) => phrase("en", key as PhraseKey));
    expect(texts.filter((text) => /Finder|This Mac|Keychain/.test(text))).toEqual([]);
  });
});
