import { describe, expect, it } from "vitest";
import { parseTraits } from "./agentProfile";
import { agentDisplayName, agentSubtitle, colleagueCount, latestSessionFor, rootFirst } from "./agentNames";
import { fnv1a, MAX_AVATAR_BYTES, portraitChoice, portraitInitials, validAvatar } from "./portraitRules";

// A data URL whose Base64 part decodes to exactly `bytes` bytes.
function dataUrl(bytes: number, type = "png"): string {
  const groups = Math.ceil(bytes / 3);
  const padding = groups * 3 - bytes;
  return `data:image/${type};base64,${"A".repeat(groups * 4 - padding)}${"=".repeat(padding)}`;
}

describe("portrait colours", () => {
  it("hashes with 32-bit FNV-1a over UTF-16 units", () => {
    expect(fnv1a("")).toBe(2166136261);
    expect(fnv1a("a")).toBe(0xe40c292c);
    expect(fnv1a("foobar")).toBe(0xbf9cf968);
  });

  it("gives one agent the same palette and variant every time, and lets the character change them", () => {
    const first = portraitChoice("ag_mira", "architect");
    expect(portraitChoice("ag_mira", "architect")).toEqual(first);
    const hash = fnv1a("ag_mira\u0000architect");
    expect(first.paletteIndex).toBe(hash % 8);
    expect(first.variant).toBe((hash >>> 8) % 8);
    const others = ["a", "b", "c", "d", "e"].map((character) => portraitChoice("ag_mira", character));
    expect(others.some((choice) => choice.paletteIndex !== first.paletteIndex || choice.variant !== first.variant)).toBe(true);
    expect(portraitChoice("ag_mira").paletteIndex).toBe(fnv1a("ag_mira\u0000") % 8);
  });
});

describe("avatar validity", () => {
  it.each([
    ["/avatars/talent/engineer-01.png", true],
    ["/AVATARS/Talent/x.webp", true],
    ["/avatars/../../etc", true],
    ["/avatars/a b.png", false],
    ["https://example.test/a.png", false],
    ["javascript:alert(1)", false],
    [dataUrl(MAX_AVATAR_BYTES), true],
    [dataUrl(MAX_AVATAR_BYTES + 1), false],
    [dataUrl(10, "jpeg"), true],
    [dataUrl(10, "svg+xml"), false],
    ["data:image/png;base64,QUJD" + "R", false],
    ["data:image/png;base64,", false],
    [42, false],
  ])("%s is valid: %s", (avatar, valid) => {
    expect(validAvatar(avatar) !== null).toBe(valid);
  });
});

describe("initials", () => {
  it.each([
    ["Mira Chen", "MC"],
    ["mira.chen-li", "MC"],
    ["m", "M"],
    ["jun", "JU"],
    ["   ", "A"],
    ["", "A"],
    ["王小明", "王小"],
    // Whole code points, never half of a surrogate pair.
    ["Mira 🧮 Figures", "M🧮"],
    ["🧮 Figures", "🧮F"],
    ["𠀋𠀌", "𠀋𠀌"],
  ])("%s gives %s", (name, initials) => {
    expect(portraitInitials(name)).toBe(initials);
  });
});

describe("traits", () => {
  it("splits at every comma kind, drops empty parts and keeps six", () => {
    expect(parseTraits("a, b，c、d,,e,f,g")).toEqual(["a", "b", "c", "d", "e", "f"]);
    expect(parseTraits(" , ")).toEqual([]);
  });
});

describe("agent names", () => {
  it("prefers the identity's name and a subtitle with a letter or digit", () => {
    expect(agentDisplayName({ name: "mira", identity: { displayName: "  Mira  " } })).toBe("Mira");
    expect(agentDisplayName({ name: "mira", identity: { displayName: " " } })).toBe("mira");
    expect(agentSubtitle({ identity: { title: " — " }, description: "设计师" })).toBe("设计师");
    expect(agentSubtitle({ identity: { title: "..." } })).toBe("");
  });

  it("puts root agents first and lets a later ref replace an earlier one in place", () => {
    const main = { ref: "main", name: "Tavo" };
    const list = rootFirst([{ ref: "a", name: "A" }, { ref: "b", name: "B" }, { ref: "a", name: "A2" }], main);
    expect(list.map((agent) => agent.name)).toEqual(["Tavo", "A2", "B"]);
    expect(colleagueCount(list)).toBe(2);
  });

  it("finds the newest conversation of an agent, leaving out gateway, cron and archived ones", () => {
    const sessions = [
      { id: 1, cwd: "/p", agentRef: "a", updatedAt: "2026-01-02" },
      { id: 2, cwd: "/p", agentRef: "a", updatedAt: "2026-01-05", source: "cron" },
      { id: 3, cwd: "/p", agentRef: "a", updatedAt: "2026-01-04", archived: true },
      { id: 4, cwd: "/p", agentRef: "a", updatedAt: "2026-01-03" },
      { id: 5, cwd: "/p", updatedAt: "2026-01-09" },
    ];
    expect(latestSessionFor(sessions, "/p", "a")?.id).toBe(4);
    expect(latestSessionFor(sessions, "/p", "main")?.id).toBe(5);
  });
});
