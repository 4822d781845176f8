// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import type { EngineClient } from "../../engine";
import { LegacyWindowModel } from "../window/LegacyWindowModel";
import { windowTalk } from "./windowTalk";

const session = (id: string, spaceId: string, extra: Record<string, unknown> = {}) => ({ id, title: `Title ${id}`, cwd: "/w", model: "m", spaceId, updatedAt: "", source: "interactive", ...extra });
const directory = (activeId: string, lockedAcme = false) => ({
  activeId,
  spaces: [
    { id: "personal", name: "Personal", kind: "personal" },
    { id: "acme", name: "Acme", kind: "organization", accessState: lockedAcme ? "locked" : "valid" },
  ],
});

async function windowWith(sessions: unknown[], spaces: unknown) {
  const model = new LegacyWindowModel({ locale: "en", setBadge: async () => {} });
  const client = {
    listSessions: vi.fn(async () => ({ sessions })),
    listPlugins: vi.fn(async () => ({ plugins: [] })),
    listSpaces: vi.fn(async () => spaces),
    listOrganizationConnections: vi.fn(async () => ({ connections: [] })),
    listAgents: vi.fn(async () => ({ agents: [] })),
  };
  model.attach(client as unknown as EngineClient, "/w");
  await new Promise((resolve) => setTimeout(resolve, 0));
  return model;
}

describe("windowTalk", () => {
  it("knows where a conversation lives after the list moved to another Space", async () => {
    const window = await windowWith([session("a", "personal"), session("g", "personal", { source: "gateway" })], directory("personal"));
    const talk = windowTalk(window);
    expect(talk.placeOf("a")).toEqual({ title: "Title a", source: "interactive", spaceReachable: true, otherSpaceName: null });
    window.applySpace(directory("acme"), { sessions: [session("b", "acme")] }, { agents: [] });
    expect(talk.placeOf("a")).toMatchObject({ spaceReachable: true, otherSpaceName: "Personal" });
    expect(talk.placeOf("b")).toMatchObject({ otherSpaceName: null });
    expect(talk.placeOf("unknown")).toBeNull();
    talk.close();
  });

  it.each([
    ["a locked company Space", "acme", true, { spaceReachable: false, otherSpaceName: "Acme" }],
    ["a company Space the directory no longer lists", "gone", false, { spaceReachable: false, otherSpaceName: "Another company" }],
  ])("names %s and whether it can be reached", async (_name, spaceId, locked, place) => {
    const window = await windowWith([session("x", spaceId)], directory("personal", locked));
    expect(windowTalk(window).placeOf("x")).toMatchObject(place);
  });

  it("advances its generation when a Space switch starts and when the active Space changes", async () => {
    const window = await windowWith([], directory("personal"));
    const talk = windowTalk(window);
    const before = talk.spaceGeneration();
    window.setSpaceSwitching(true);
    window.applySpace(directory("acme"), { sessions: [] }, { agents: [] });
    window.setSpaceSwitching(false);
    expect(talk.spaceGeneration()).toBe(before + 2);
    window.setSearchText("x");
    expect(talk.spaceGeneration()).toBe(before + 2);
  });
});
