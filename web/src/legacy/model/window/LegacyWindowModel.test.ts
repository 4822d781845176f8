// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EngineClient } from "../../engine";
import { NAVIGATION_KEY } from "../navigation/preferences";
import { LegacyWindowModel, type WindowModelOptions } from "./LegacyWindowModel";
import { APPROVAL_KEY, EXECUTION_VIEW_KEY, PINS_KEY, WORKBENCH_PLACE_KEY, ZONE_KEY } from "./storedPreferences";
import { conversationZone, initialZone } from "./zones";

const HOME = "/home/ada/.tavo/workspace";

const session = (id: string, cwd: string, extra: Record<string, unknown> = {}) => ({
  id,
  title: id,
  cwd,
  model: "gpt-5",
  spaceId: "personal",
  updatedAt: "2026-01-01T00:00:00Z",
  source: "interactive",
  ...extra,
});

function fakeClient(answers: Record<string, unknown> = {}) {
  const answer = (name: string, fallback: unknown) => vi.fn(async () => answers[name] ?? fallback);
  return {
    listSessions: answer("sessions", { sessions: [session("c1", HOME), session("c2", HOME), session("p1", "/src/app"), session("p2", "/src/app")] }),
    listPlugins: answer("plugins", { plugins: [] }),
    listSkills: answer("skills", { skills: [{ id: "review", description: "Review" }] }),
    listSpaces: answer("spaces", { activeId: "personal", spaces: [{ id: "personal", name: "Personal" }, { id: "acme", name: "Acme" }] }),
    listOrganizationConnections: answer("organizations", { connections: [] }),
    listAgents: answer("agents", { agents: [] }),
  };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

async function connected(options: Partial<WindowModelOptions> = {}, answers: Record<string, unknown> = {}) {
  const badge = vi.fn(async (_count: number | null) => {});
  const model = new LegacyWindowModel({ locale: "en", setBadge: badge, ...options });
  const client = fakeClient(answers);
  model.attach(client as unknown as EngineClient, "/engine");
  await settle();
  return { model, client, badge };
}

beforeEach(() => localStorage.clear());
afterEach(() => localStorage.clear());

describe("zones", () => {
  it.each([
    [null, "chat"],
    ["settings", "chat"],
    ["auto", "chat"],
    ["projects", "projects"],
    ["groups", "groups"],
    ["office", "chat"],
    ["plugin-panel:x", "chat"],
  ])("stored %s opens %s", (stored, expected) => {
    expect(initialZone(stored, { version: 1, order: [], hidden: [], shown: [] })).toBe(expected);
  });

  it.each([
    [{ source: "gateway", cwd: "/src" }, "chat"],
    [{ source: "cron", cwd: HOME }, "auto"],
    [{ cwd: "C:\\Users\\ada\\.tavo\\workspace" }, "chat"],
    [{ cwd: "/src/app" }, "projects"],
  ])("conversation %o lies in %s", (record, zone) => {
    expect(conversationZone(record)).toBe(zone);
  });

  it("starts in the stored zone with the dialog closed and a stored settings zone in chat", () => {
    localStorage.setItem(ZONE_KEY, "settings");
    const model = new LegacyWindowModel({ locale: "en", setBadge: async () => {} });
    expect(model.getSnapshot().zone).toBe("chat");
    expect(model.getSnapshot().settings.open).toBe(false);
  });

  it("stores the zone and place, and selects the conversation remembered per zone", async () => {
    const { model } = await connected();
    model.openSession("c2");
    model.setZone("projects");
    expect(model.getSnapshot()).toMatchObject({ zone: "projects", workbenchPlace: "projects", activeSessionId: null });
    expect(localStorage.getItem(ZONE_KEY)).toBe("projects");
    expect(localStorage.getItem(WORKBENCH_PLACE_KEY)).toBe("projects");
    model.openSession("p1");
    model.setZone("groups");
    expect(model.getSnapshot()).toMatchObject({ zone: "groups", workbenchPlace: "projects", activeSessionId: null });
    model.setZone("chat");
    expect(model.getSnapshot().activeSessionId).toBe("c2");
    model.setZone("projects");
    expect(model.getSnapshot().activeSessionId).toBe("p1");
  });

  it("lets a caller of a superseded list read wait for the newer list, so a conversation it just made can be selected", async () => {
    const { model, client } = await connected();
    let answerFirst: (value: unknown) => void = () => {};
    let answerSecond: (value: unknown) => void = () => {};
    client.listSessions.mockReturnValueOnce(new Promise((resolve) => (answerFirst = resolve))).mockReturnValueOnce(new Promise((resolve) => (answerSecond = resolve)));
    const first = model.reloadSessions();
    void model.reloadSessions();
    let firstDone = false;
    void first.then(() => (firstDone = true));
    answerFirst({ sessions: [session("c1", HOME)] });
    await settle();
    expect(firstDone).toBe(false);
    answerSecond({ sessions: [session("c1", HOME), session("new", HOME)] });
    await first;
    expect(model.openSession("new")).toBe(true);
  });

  it("does not select a remembered conversation that was archived or belongs to another Space", async () => {
    const answers = { sessions: { sessions: [session("c1", HOME), session("p1", "/src/app")] } };
    const { model, client } = await connected({}, answers);
    model.openSession("p1");
    model.setZone("chat");
    client.listSessions.mockResolvedValue({ sessions: [session("c1", HOME), session("p1", "/src/app", { archived: true })] });
    await model.reloadSessions();
    model.setZone("projects");
    expect(model.getSnapshot().activeSessionId).toBeNull();
  });

  it("keeps the remembered conversation per Space", async () => {
    const { model, client } = await connected();
    model.openSession("c1");
    model.setZone("groups");
    client.listSpaces.mockResolvedValue({ activeId: "acme", spaces: [{ id: "personal" }, { id: "acme" }] });
    await model.reloadDirectories();
    model.setZone("chat");
    expect(model.getSnapshot().activeSessionId).toBeNull();
  });

  it("the workbench entry returns to the last workbench place and clears the search", async () => {
    const { model } = await connected();
    model.setZone("projects");
    model.setZone("groups");
    model.setSearchText("draft");
    model.selectWorkbench();
    expect(model.getSnapshot()).toMatchObject({ zone: "projects", searchText: "" });
  });
});

describe("leave guard", () => {
  it.each([
    ["another zone", (model: LegacyWindowModel) => model.setZone("projects"), { zone: "chat", activeSessionId: "c1" }],
    ["another conversation", (model: LegacyWindowModel) => model.openSession("c2"), { zone: "chat", activeSessionId: "c1" }],
    ["another zone's conversation", (model: LegacyWindowModel) => model.openSession("p1"), { zone: "chat", activeSessionId: "c1" }],
  ])("a refusal keeps the window where it was instead of %s", async (_, act, expected) => {
    const { model } = await connected();
    model.openSession("c1");
    const asked = vi.fn(() => false);
    model.setLeaveGuard(asked);
    expect(act(model)).toBe(false);
    expect(model.getSnapshot()).toMatchObject(expected);
    expect(asked).toHaveBeenCalledTimes(1);
  });

  it("is not asked to stay where the window is, nor to open settings above it", async () => {
    const { model } = await connected();
    model.openSession("c1");
    const asked = vi.fn(() => false);
    model.setLeaveGuard(asked);
    expect([model.openSession("c1"), model.setZone("chat"), model.setZone("settings")]).toEqual([true, true, true]);
    expect(asked).not.toHaveBeenCalled();
  });
});

describe("badge", () => {
  it("counts unseen conversations and clears the badge with null, not 0", async () => {
    const { model, badge } = await connected();
    model.markUnseen("c1");
    model.markUnseen("p1");
    model.openSession("c1");
    model.openSession("p1");
    expect(badge.mock.calls.map(([count]) => count)).toEqual([null, 1, 2, 1, null]);
  });

  it("ignores a failing badge command", async () => {
    const { model } = await connected({ setBadge: async () => Promise.reject(new Error("no launcher")) });
    expect(() => model.markUnseen("c1")).not.toThrow();
    await settle();
  });
});

describe("stored keys", () => {
  it.each([
    [PINS_KEY, "{not json", "pins", []],
    [PINS_KEY, JSON.stringify(["a", 3, "b"]), "pins", ["a", "b"]],
    [APPROVAL_KEY, "yolo", "approval", ""],
    [APPROVAL_KEY, "full-auto", "approval", "full-auto"],
    [EXECUTION_VIEW_KEY, "verbose", "executionView", "concise"],
    [EXECUTION_VIEW_KEY, "debug", "executionView", "debug"],
    [NAVIGATION_KEY, "[]", "navigation", { version: 1, order: [], hidden: [], shown: [] }],
  ])("%s = %s reads as %s", (key, stored, field, expected) => {
    localStorage.setItem(key, stored);
    const model = new LegacyWindowModel({ locale: "en", setBadge: async () => {} });
    expect(model.getSnapshot()[field as "pins"]).toEqual(expected);
  });

  it("writes pins, approval, execution view and navigation at once", async () => {
    const { model } = await connected({}, { organizations: { connections: [{ id: "org" }] } });
    model.togglePin("p1");
    model.setApproval("full-auto");
    model.setExecutionView("debug");
    model.setContributionVisible("core.groups", false);
    expect(JSON.parse(localStorage.getItem(PINS_KEY)!)).toEqual(["p1"]);
    expect(localStorage.getItem(APPROVAL_KEY)).toBe("full-auto");
    expect(localStorage.getItem(EXECUTION_VIEW_KEY)).toBe("debug");
    expect(JSON.parse(localStorage.getItem(NAVIGATION_KEY)!).hidden).toEqual(["core.groups"]);
  });
});

describe("settings entry points", () => {
  it("opens above the zone without storing it, reloading plugins and skills; a zone closes it", async () => {
    const { model, client } = await connected();
    model.setZone("projects");
    model.setZone("settings");
    expect(model.getSnapshot().settings.open).toBe(true);
    expect(model.getSnapshot().skills).toBe("loading");
    expect(localStorage.getItem(ZONE_KEY)).toBe("projects");
    await settle();
    expect(client.listSkills).toHaveBeenCalledWith("/engine");
    expect(model.getSnapshot().skills).toEqual([{ id: "review", description: "Review" }]);
    model.setZone("projects");
    expect(model.getSnapshot()).toMatchObject({ zone: "projects", settings: { open: false } });
  });

  it.each([
    ["openAutomations", (model: LegacyWindowModel) => model.openAutomations("runs"), { section: "automations", automationView: "runs" }],
    ["security", (model: LegacyWindowModel) => (model.setZone("settings"), model.selectSection("security")), { section: "security", pendingFocusId: "settings-computer-use" }],
    ["customize sidebar", (model: LegacyWindowModel) => model.openModuleDock(), { section: "lang", moduleDockOpen: true }],
  ])("%s", async (_name, enter, expected) => {
    const { model } = await connected();
    enter(model);
    expect(model.getSnapshot().settings).toMatchObject({ open: true, ...expected });
  });

  it("preloads the current section on opening and a hovered one, ignoring failures", async () => {
    const providers = vi.fn(async () => {});
    const mobile = vi.fn(async () => Promise.reject(new Error("chunk missing")));
    const { model } = await connected({ sectionLoaders: { providers, mobile } });
    model.setZone("settings");
    model.preloadSection("mobile");
    model.preloadSection("engine");
    await settle();
    expect(providers).toHaveBeenCalledTimes(1);
    expect(mobile).toHaveBeenCalledTimes(1);
  });

  it("drops a settings reload answered for an older client", async () => {
    const { model } = await connected();
    model.setZone("settings");
    const later = fakeClient({ skills: { skills: [] } });
    model.attach(later as unknown as EngineClient, "/engine");
    await settle();
    expect(model.getSnapshot().skills).toEqual([]);
  });
});

describe("offered navigation", () => {
  it("offers groups only with an organization connection, never tasks, and the panels of enabled plugins", async () => {
    const plugins = {
      plugins: [
        { name: "board", enabled: true, description: "Boards", panels: [{ id: "presentation", title: "Slides" }] },
        { name: "off", enabled: false, panels: [{ id: "x", title: "Hidden" }] },
      ],
    };
    const without = await connected({}, { plugins });
    expect(without.model.offeredContributions().map((entry) => entry.id)).toEqual(["core.chat", "plugin.board.presentation"]);
    const withOrg = await connected({}, { plugins, organizations: { connections: [{ id: "org", label: "Org" }] } });
    const offered = withOrg.model.offeredContributions();
    expect(offered.map((entry) => entry.id)).toEqual(["core.chat", "core.groups", "plugin.board.presentation"]);
    expect(offered[2]).toMatchObject({ icon: "office", description: "Boards" });
  });
});
