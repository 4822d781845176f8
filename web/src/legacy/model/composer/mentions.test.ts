import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FILE_LOOKUP_DELAY_MS, MentionList, insertMention, mentionQuery } from "./mentions";
import { SkillCache } from "./skillCache";

describe("what the caret asks to complete", () => {
  it.each([
    { text: "/", caret: 1, query: { mode: "skill", prefix: "" } },
    { text: "/Re", caret: 3, query: { mode: "skill", prefix: "re" } },
    { text: `/${"a".repeat(40)}`, caret: 41, query: { mode: "skill", prefix: "a".repeat(40) } },
    { text: `/${"a".repeat(41)}`, caret: 42, query: null },
    { text: "/re view", caret: 8, query: null },
    { text: " /re", caret: 4, query: null },
    { text: "@src/ma", caret: 7, query: { mode: "file", fragment: "src/ma", start: 0 } },
    { text: "see (@docs", caret: 10, query: { mode: "file", fragment: "docs", start: 5 } },
    { text: "open @src/ma and more", caret: 12, query: { mode: "file", fragment: "src/ma", start: 5 } },
    { text: "mail@host", caret: 9, query: null },
    { text: "@src/ma x", caret: 9, query: null },
  ])("$text at $caret", ({ text, caret, query }) => {
    expect(mentionQuery(text, caret)).toEqual(query);
  });

  it.each([
    { text: "/re", caret: 3, mode: "skill" as const, value: "release-notes", expected: "/release-notes ", at: 15 },
    { text: "open @src/ma now", caret: 12, mode: "file" as const, value: "src/main.ts", expected: "open @src/main.ts  now", at: 18 },
    { text: "(@d", caret: 3, mode: "file" as const, value: "docs/manual.md", expected: "(@docs/manual.md ", at: 17 },
  ])("picking $value into $text", ({ text, caret, mode, value, expected, at }) => {
    expect(insertMention(text, caret, mode, value)).toEqual({ text: expected, caret: at });
  });
});

describe("the mention list", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const skills = Array.from({ length: 11 }, (_, index) => ({ id: index % 2 ? `Re-${index}` : `re-${index}`, description: `skill ${index}` }));

  function list(sessionId: string | null = "s1") {
    const searches: string[] = [];
    const mentions = new MentionList({
      sessionId: () => sessionId,
      skills: async () => [...skills, { id: "other", description: "" }],
      searchFiles: async (query) => {
        searches.push(query);
        return ["src/main.ts", "src/manifest.json"];
      },
    });
    return { mentions, searches };
  }

  it("lists at most eight skills starting with the prefix in any letter case", async () => {
    const { mentions } = list();
    mentions.update("/re", 3);
    await vi.runAllTimersAsync();
    const state = mentions.getSnapshot();
    expect([state.open, state.mode, state.items.length, state.items[1]]).toEqual([true, "skill", 8, { v: "Re-1", hint: "skill 1" }]);
  });

  it("searches once, 120 ms after the last key, with the fragment", async () => {
    const { mentions, searches } = list();
    for (const text of ["@s", "@sr", "@src/", "@src/m", "@src/ma"]) {
      mentions.update(text, text.length);
      await vi.advanceTimersByTimeAsync(FILE_LOOKUP_DELAY_MS - 1);
    }
    expect(searches).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(searches).toEqual(["src/ma"]);
    expect(mentions.getSnapshot()).toMatchObject({ open: true, mode: "file", items: [{ v: "src/main.ts" }, { v: "src/manifest.json" }] });
  });

  it("moves the selection round, and closes on text that asks nothing", async () => {
    const { mentions } = list();
    mentions.update("@src", 4);
    await vi.runAllTimersAsync();
    mentions.move(-1);
    expect(mentions.selected()).toEqual({ v: "src/manifest.json" });
    mentions.move(1);
    expect(mentions.selected()).toEqual({ v: "src/main.ts" });
    mentions.update("plain", 5);
    expect(mentions.getSnapshot().open).toBe(false);
  });

  it("asks nothing without a selected conversation, and drops an answer overtaken by typing", async () => {
    const none = list(null);
    none.mentions.update("@src", 4);
    await vi.runAllTimersAsync();
    expect(none.searches).toEqual([]);

    const { mentions } = list();
    mentions.update("/re", 3);
    mentions.update("hello", 5);
    await vi.runAllTimersAsync();
    expect(mentions.getSnapshot().open).toBe(false);
  });

  it("reads skills once per connection and again after a failure or a plugin change", async () => {
    const cache = new SkillCache();
    const load = vi.fn<() => Promise<{ id: string; description: string }[]>>().mockRejectedValueOnce(new Error("down")).mockResolvedValue([]);
    await expect(cache.get("c1", load)).rejects.toThrow("down");
    await cache.get("c1", load);
    await cache.get("c1", load);
    cache.clear();
    await cache.get("c1", load);
    await cache.get("c2", load);
    expect(load).toHaveBeenCalledTimes(4);
  });
});
