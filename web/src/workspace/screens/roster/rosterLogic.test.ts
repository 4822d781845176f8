import { describe, expect, it } from "vitest";
import { placeMenu, submenuX } from "../../../ui/contextMenu/menuPlacement";
import type { WorkspaceView } from "../../core/workspaceView";
import { latestLine } from "./rosterEntries";
import { folderNames, mergePreference, parsePreferences, readPreferences, syncReadCounts, writePreferences, type RosterPreferences } from "./rosterPreferences";
import { badgeCount, badgeText, rosterSections, type RosterEntry } from "./rosterSections";

function entry(id: string, fields: Partial<RosterEntry> = {}): RosterEntry {
  return { id, kind: "colleague", name: id, role: "", preview: "", timestamp: "", order: 0, unread: 0, ...fields };
}

function memoryStorage(failWrites = false) {
  const items = new Map<string, string>();
  return {
    items,
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => {
      if (failWrites) throw new Error("quota");
      items.set(key, value);
    },
  };
}

describe("roster preferences", () => {
  it.each([["[1,2]"], ["42"], ["not json"], ["null"]])("reads %s as no preferences", (text) => {
    expect(parsePreferences(text)).toEqual({});
  });

  it("keeps each Workspace's arrangement under its own key and merges changes", () => {
    const storage = memoryStorage();
    let map: RosterPreferences = {};
    map = mergePreference(map, "ag_1", { pinned: true });
    map = mergePreference(map, "ag_1", { section: "Design" });
    writePreferences("ws_a", map, storage);
    expect(JSON.parse(storage.items.get("tavo.roster.ws_a")!)).toEqual({ ag_1: { pinned: true, section: "Design" } });
    expect(readPreferences("ws_b", storage)).toEqual({});
    expect(readPreferences("ws_a", storage)).toEqual(map);
    expect(() => writePreferences("ws_a", map, memoryStorage(true))).not.toThrow();
  });

  it("lists folders once each in code-unit order", () => {
    expect(folderNames({ a: { section: "b" }, b: { section: "B" }, c: { section: "b" }, d: { section: "" } })).toEqual(["B", "b"]);
  });

  it("starts a new group with nothing unread and reads the shown group up to date", () => {
    const first = syncReadCounts({}, [{ id: "c1", messageCount: 12 }, { id: "c2" }], null)!;
    expect(first).toEqual({ "channel:c1": { readCount: 12 }, "channel:c2": { readCount: 0 } });
    expect(syncReadCounts(first, [{ id: "c1", messageCount: 14 }], null)).toBeNull();
    expect(syncReadCounts(first, [{ id: "c1", messageCount: 14 }], "c1")).toEqual({ ...first, "channel:c1": { readCount: 14 } });
  });
});

describe("roster sections", () => {
  const entries = [
    entry("a", { name: "Ada", order: 3, unread: 3 }),
    entry("b", { name: "Bo", order: 2 }),
    entry("c", { name: "Cy", order: 1, role: "Designer" }),
    entry("d", { name: "Di", order: 4, preview: "figures are ready" }),
  ];

  it("shows a pinned colleague in a folder only under Pinned, and sums a collapsed folder's unread", () => {
    const map: RosterPreferences = {
      a: { section: "Team" },
      b: { section: "Team", unread: true },
      c: { pinned: true, section: "Team" },
      "folder:Team": { collapsed: true },
    };
    const sections = rosterSections(entries, map, "", "en");
    expect(sections.pinned.map((e) => e.id)).toEqual(["c"]);
    expect(sections.folders).toHaveLength(1);
    expect(sections.folders[0]!.entries.map((e) => e.id)).toEqual(["a", "b"]);
    expect(sections.folders[0]!.unread).toBe(4);
    expect(sections.folders[0]!.collapsed).toBe(true);
    expect(sections.recent.map((e) => e.id)).toEqual(["d"]);
  });

  it("searches names, roles and previews, hidden entries included, without pinned or folder sections", () => {
    const map: RosterPreferences = { c: { hidden: true, pinned: true }, d: { section: "X" } };
    const plain = rosterSections(entries, map, "", "en");
    expect(plain.hidden.map((e) => e.id)).toEqual(["c"]);
    expect(plain.pinned).toEqual([]);
    const designer = rosterSections(entries, map, "  DESIGN ", "en");
    expect(designer).toMatchObject({ searching: true, pinned: [], folders: [] });
    expect(designer.recent.map((e) => e.id)).toEqual(["c"]);
    expect(rosterSections(entries, map, "figures", "en").recent.map((e) => e.id)).toEqual(["d"]);
  });

  it("orders newest first, then by name and id", () => {
    const same = [entry("z", { name: "B" }), entry("y", { name: "A" }), entry("x", { name: "A" })];
    expect(rosterSections(same, {}, "", "en").recent.map((e) => e.id)).toEqual(["x", "y", "z"]);
  });

  it.each([
    [0, false, 0, "0"],
    [0, true, 1, "1"],
    [3, true, 3, "3"],
    [150, false, 150, "99+"],
    [99, false, 99, "99"],
  ])("unread %i marked %s shows %i as %s", (unread, marked, count, text) => {
    const map: RosterPreferences = marked ? { a: { unread: true } } : {};
    expect(badgeCount(entry("a", { unread }), map)).toBe(count);
    expect(badgeText(count)).toBe(text);
  });
});

describe("roster preview", () => {
  const viewOf = (history: readonly object[]) => ({ conversation: { history, updatedAt: "2026-12-17T10:00:00Z" } }) as unknown as WorkspaceView;
  const ACTIVE = "[TAVO_DESKTOP_ACTIVE_WORK_OBJECT\nkind=file\n]\n\n";

  it.each([
    ["a reply shows its words, not its Markdown", [{ role: "assistant", text: "Sign-ups rose **every day**: ![sign-ups](/tmp/s.png)" }], "Sign-ups rose every day: sign-ups"],
    ["a user message shows what was typed, without the injected context", [{ role: "user", content: `${ACTIVE}fix **this**` }], "fix **this**"],
    ["a hidden or reminder-only message gives way to the one before", [{ role: "assistant", text: "Done." }, { role: "user", content: "<system-reminder>x</system-reminder>" }, { role: "user", content: "secret", hidden: true }], "Done."],
    ["an empty conversation has no line", [], ""],
  ])("%s", (_name, history, preview) => {
    expect(latestLine(viewOf(history))).toEqual({ preview, timestamp: "2026-12-17T10:00:00Z" });
  });
});

describe("menu placement", () => {
  it("keeps a menu opened near the bottom-right corner 8 pixels inside the window", () => {
    expect(placeMenu(790, 590, 250, 300, 800, 600)).toEqual({ left: 542, top: 290, maxHeight: 584 });
  });

  it("opens below the point when it fits and shrinks a menu taller than the window", () => {
    expect(placeMenu(100, 50, 250, 200, 800, 600)).toMatchObject({ left: 100, top: 50 });
    expect(placeMenu(100, 300, 250, 900, 800, 600)).toEqual({ left: 100, top: 8, maxHeight: 584 });
  });

  it("opens the submenu to the right when it fits, else to the left", () => {
    expect(submenuX(100, 350, 200, 800)).toBe(354);
    expect(submenuX(500, 750, 200, 800)).toBe(296);
    expect(submenuX(100, 750, 200, 800)).toBe(8);
  });
});
