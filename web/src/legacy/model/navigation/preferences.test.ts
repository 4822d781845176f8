import { describe, expect, it } from "vitest";
import { CORE_CONTRIBUTIONS, pluginContributionId, pluginContributions, type NavigationContribution, type PanelEntry } from "./contributions";
import {
  DEFAULT_NAVIGATION,
  moveContribution,
  orderContributions,
  parseNavigationPreferences,
  resetNavigation,
  resolvePlace,
  setContributionVisibility,
  visibleContributions,
  type NavigationPreferences,
} from "./preferences";

const prefs = (change: Partial<NavigationPreferences> = {}): NavigationPreferences => ({ ...DEFAULT_NAVIGATION, ...change });
const panel = (plugin: string, panelId: string, title: unknown = "Board"): PanelEntry => ({ plugin, panelId, title, description: "A board" });
const plugins = pluginContributions([panel("board", "main", "Board"), panel("notes", "pad", "Notes")]);
const all: NavigationContribution[] = [...CORE_CONTRIBUTIONS, ...plugins];
const ids = (list: readonly NavigationContribution[]) => list.map((entry) => entry.id);

describe("parseNavigationPreferences", () => {
  it.each([
    ["missing", null, DEFAULT_NAVIGATION],
    ["not JSON", "{oops", DEFAULT_NAVIGATION],
    ["version 2", JSON.stringify({ version: 2, order: ["core.groups"] }), DEFAULT_NAVIGATION],
    ["an array", "[1]", DEFAULT_NAVIGATION],
    [
      "the retired projects entry, from every list",
      JSON.stringify({ version: 1, order: ["core.projects", "core.groups"], hidden: ["core.projects"], shown: ["x"] }),
      prefs({ order: ["core.groups"], shown: ["x"] }),
    ],
    [
      "the workbench from hidden and shown but not from order",
      JSON.stringify({ version: 1, order: ["core.chat"], hidden: ["core.chat", "core.groups"], shown: ["core.chat"] }),
      prefs({ order: ["core.chat"], hidden: ["core.groups"] }),
    ],
    ["blank, repeated and non-string ids", JSON.stringify({ version: 1, order: ["a", " ", "a", 3, "b"], hidden: "x" }), prefs({ order: ["a", "b"] })],
  ])("%s", (_name, text, expected) => {
    expect(parseNavigationPreferences(text)).toEqual(expected);
  });
});

describe("navigation updates", () => {
  it.each([
    ["hiding the workbench changes nothing", prefs(), "core.chat", false, prefs()],
    ["an unknown id changes nothing", prefs(), "plugin.gone.x", true, prefs()],
    [
      "showing groups (shown by default) leaves it out of shown",
      prefs({ hidden: ["core.groups"] }),
      "core.groups",
      true,
      prefs({ order: ["core.chat", "core.tasks", "core.groups", ...ids(plugins)] }),
    ],
    [
      "showing a panel adds it to shown and keeps unknown ids",
      prefs({ hidden: ["plugin.gone.x"], shown: ["plugin.gone.y"] }),
      "plugin.board.main",
      true,
      prefs({ order: ids(orderContributions(all, prefs())), hidden: ["plugin.gone.x"], shown: ["plugin.gone.y", "plugin.board.main"] }),
    ],
  ])("setContributionVisibility: %s", (_name, before, id, visible, expected) => {
    expect(setContributionVisibility(all, before, id, visible)).toEqual(expected);
  });

  it("hides an entry and shows the rail without it", () => {
    const next = setContributionVisibility(all, prefs(), "core.groups", false);
    expect(next.hidden).toEqual(["core.groups"]);
    expect(ids(visibleContributions(all, next))).toEqual(["core.chat"]);
  });

  it.each([
    ["the first entry up", prefs(), "core.chat", -1, prefs()],
    ["the last entry down", prefs(), "plugin.notes.pad", 1, prefs()],
    ["an unknown id", prefs(), "plugin.gone.x", 1, prefs()],
    [
      "an entry down, with a disabled panel's id kept in its place",
      prefs({ order: ["core.chat", "plugin.gone.x", "core.groups"] }),
      "core.chat",
      1,
      prefs({ order: ["core.groups", "plugin.gone.x", "core.chat", "core.tasks", "plugin.board.main", "plugin.notes.pad"] }),
    ],
  ])("moveContribution: %s", (_name, before, id, delta, expected) => {
    expect(moveContribution(all, before, id, delta)).toEqual(expected);
  });

  it("resetNavigation forgets the given entries only", () => {
    const before = prefs({ order: ["core.groups", "plugin.gone.x", "core.chat"], hidden: ["core.groups", "plugin.gone.x"], shown: ["plugin.board.main"] });
    expect(resetNavigation(all, before)).toEqual(prefs({ order: ["plugin.gone.x"], hidden: ["plugin.gone.x"] }));
  });
});

describe("plugin contributions", () => {
  it.each([
    ["dots are written %2E", "a.b", "c", "plugin.a%2Eb.c"],
    ["other characters are percent-encoded", "my plugin", "ä/x", "plugin.my%20plugin.%C3%A4%2Fx"],
    ["a blank name", " ", "c", null],
    ["a NUL", "a\u0000", "c", null],
    ["200 code units pass", "p".repeat(200), "c", `plugin.${"p".repeat(200)}.c`],
    ["201 code units fail", "p".repeat(201), "c", null],
  ])("pluginContributionId: %s", (_name, plugin, panelId, expected) => {
    expect(pluginContributionId(plugin, panelId)).toBe(expected);
  });

  it("skips bad titles and repeats, numbers the accepted ones and stops at 256 entries", () => {
    const entries = [
      panel("a", "one", "  One  "),
      panel("a", "one", "Again"),
      panel("a", "two", "bad\u0007title"),
      panel("a", "three", ""),
      panel("a", "four", 7),
      ...Array.from({ length: 252 }, (_, index) => panel("many", `p${index}`, `Panel ${index}`)),
      panel("late", "x", "The 258th"),
    ];
    const accepted = pluginContributions(entries);
    expect(accepted[0]).toMatchObject({ id: "plugin.a.one", title: "One", defaultOrder: 1000, target: "plugin-panel:plugin.a.one", defaultVisible: false });
    expect(accepted[1]!.defaultOrder).toBe(1001);
    expect(accepted).toHaveLength(1 + 251);
    expect(accepted.some((entry) => entry.plugin === "late")).toBe(false);
  });

  it("drops a description with control codes and cuts a long one", () => {
    const [withCode, long] = pluginContributions([
      { plugin: "a", panelId: "x", title: "X", description: "line\nbreak" },
      { plugin: "a", panelId: "y", title: "Y", description: ` ${"d".repeat(1200)} ` },
    ]);
    expect(withCode!.description).toBe("");
    expect(long!.description).toHaveLength(1000);
  });
});

describe("resolvePlace", () => {
  it.each([
    ["settings", prefs(), "settings"],
    ["projects", prefs(), "projects"],
    ["groups", prefs(), "groups"],
    ["office", prefs(), "chat"],
    ["a hidden groups", prefs({ hidden: ["core.groups"] }), "chat"],
    ["auto while tasks stay hidden", prefs(), "chat"],
    ["auto once tasks are shown", prefs({ shown: ["core.tasks"] }), "auto"],
    ["nonsense", prefs(), "chat"],
  ])("%s", (place, preferences, expected) => {
    const name = place === "a hidden groups" ? "groups" : place.startsWith("auto") ? "auto" : place;
    expect(resolvePlace(name, preferences)).toBe(expected);
  });
});
