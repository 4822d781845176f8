import { describe, expect, it } from "vitest";
import { closeTab, fnv1a, openTab, previewTabId, tabFor, tabsOf, type SurfaceOwner, type SurfaceState, type SurfaceTab } from "./surfaceTabs";

const chat = (sessionId: string): SurfaceOwner => ({ place: "chat", sessionId, cwd: "/w" });
const tab = (id: string, extra: Partial<SurfaceTab> = {}): SurfaceTab => ({ type: "review", id, title: id, surfaceKind: "review", owner: chat("s"), mode: "docked", ...extra });
const state = (ids: readonly string[], activeId: string | null = null, dirty: readonly string[] = []): SurfaceState => ({
  tabs: ids.map((id) => tab(id, dirty.includes(id) ? { dirty: true } : {})),
  activeId,
});
const ids = (value: SurfaceState) => value.tabs.map((entry) => entry.id);
const twelve = Array.from({ length: 12 }, (_, index) => `t${index}`);

describe("openTab", () => {
  it.each([
    ["appends and activates", state(["a"]), "b", ["a", "b"]],
    ["replaces in place", state(["a", "b"], "a"), "a", ["a", "b"]],
    ["a 13th drops the oldest clean tab", state(twelve), "new", [...twelve.slice(1), "new"]],
    ["dirty tabs are skipped", state(twelve, null, ["t0", "t1"]), "new", ["t0", "t1", ...twelve.slice(3), "new"]],
    ["with all others dirty 13 remain", state(twelve, null, twelve), "new", [...twelve, "new"]],
  ])("%s", (_name, before, id, expected) => {
    const after = openTab(before, tab(id));
    expect(ids(after)).toEqual(expected);
    expect(after.activeId).toBe(id);
  });
});

describe("closeTab", () => {
  it.each([
    ["active in the middle: the tab that moved into place", state(["a", "b", "c"], "b"), "b", "c"],
    ["active at the end: the new last", state(["a", "b", "c"], "c"), "c", "b"],
    ["another tab: the active stays", state(["a", "b", "c"], "a"), "c", "a"],
    ["the only tab: none", state(["a"], "a"), "a", null],
  ])("%s", (_name, before, id, active) => {
    const after = closeTab(before, id);
    expect(ids(after)).not.toContain(id);
    expect(after.activeId).toBe(active);
  });
});

describe("tabsOf and tabFor", () => {
  const office = (artifactId: string, revisionId: string, type: SurfaceTab["type"] = "artifact") =>
    tab(`o-${artifactId}-${revisionId}-${type}`, { type, owner: { place: "office", artifactId, revisionId } });
  const tabs: SurfaceTab[] = [
    tab("s1-a", { owner: chat("s1") }),
    tab("s2-a", { owner: chat("s2") }),
    tab("s1-b", { owner: chat("s1") }),
    tab("p-s1", { owner: { place: "projects", sessionId: "s1", cwd: "/p" } }),
    office("A", "r1"),
    office("A", "r2", "presentation-browser"),
    tab("o-review", { owner: { place: "office" } }),
  ];

  it.each([
    ["a conversation's own tabs", chat("s1"), ["s1-a", "s1-b"]],
    ["the same session in another place is someone else", { place: "projects", sessionId: "s1" } as SurfaceOwner, ["p-s1"]],
    ["the office keeps only deliverables", { place: "office" } as SurfaceOwner, ["o-A-r1-artifact", "o-A-r2-presentation-browser"]],
    ["an office owner with a revision", { place: "office", artifactId: "A", revisionId: "r2" } as SurfaceOwner, ["o-A-r2-presentation-browser"]],
  ])("%s", (_name, owner, expected) => {
    expect(tabsOf({ tabs, activeId: null }, owner).map((entry) => entry.id)).toEqual(expected);
  });

  it.each([
    ["the active tab when it is the owner's", "s1-a", "s1-a"],
    ["else the owner's last", "s2-a", "s1-b"],
    ["no active tab: the owner's last", null, "s1-b"],
  ])("%s", (_name, activeId, expected) => {
    expect(tabFor({ tabs, activeId }, chat("s1"))?.id).toBe(expected);
  });

  it("an owner without tabs has none", () => {
    expect(tabFor({ tabs, activeId: "s1-a" }, chat("s3"))).toBeNull();
  });
});

describe("tab ids", () => {
  it.each([
    ["", "811c9dc5"],
    ["a", "e40c292c"],
    ["foobar", "bf9cf968"],
  ])("FNV-1a of %j is %s", (text, hash) => {
    expect(fnv1a(text)).toBe(hash);
  });

  it("a preview id hashes the session, a NUL and the address", () => {
    expect(previewTabId("s1", "http://localhost:3000/")).toBe(`preview:s1:${fnv1a("s1\u0000http://localhost:3000/")}`);
    expect(previewTabId("s1", "http://localhost:3000/")).not.toBe(previewTabId("s2", "http://localhost:3000/"));
    expect(previewTabId("s1", "x")).toMatch(/^preview:s1:[0-9a-f]{8}$/);
  });
});
