import { describe, expect, it } from "vitest";
import { ownerOf } from "./DockModel";
import { dockEvents } from "./dockEvents";
import { openProjectPanel, startPluginPanel } from "./panelLaunch";
import type { SurfaceTab } from "./surfaceTabs";
import { fakeClient, fakeDock } from "./testing/fakeDockHost";

const TITLES = { agents: "Agent collaboration", terminal: "Terminal", browser: "Browser", files: "Files" } as const;
const panel = { plugin: "board", id: "main", title: "Board", command: "tavo-board", args: ["--serve"], port: null };

function review(sessionId: string, extra: Partial<SurfaceTab> = {}): SurfaceTab {
  return { type: "review", id: `review:${sessionId}:changes`, title: "Review", surfaceKind: "review", owner: { place: "projects", sessionId, cwd: "/home/me/board" }, mode: "docked", ...extra };
}

describe("switching and closing tabs", () => {
  it.each([
    [true, "b"],
    [false, "a"],
  ])("away from a dirty tab asks first (answer %s)", (answer, active) => {
    const { dock, confirm } = fakeDock({ confirmAnswer: answer });
    dock.openTab(review("p1", { id: "b" }));
    dock.openTab(review("p1", { id: "a", dirty: true }));
    expect(dock.selectTab("b")).toBe(answer);
    expect(confirm).toHaveBeenCalledWith("The current tab has unsaved changes. Discard them and switch tabs?");
    expect(dock.state.surfaces.activeId).toBe(active);
    expect(dock.state.surfaces.tabs.find((tab) => tab.id === "a")?.dirty).toBe(!answer);
  });

  it("closing a dirty tab asks, and a refusal keeps it", () => {
    const { dock, confirm } = fakeDock({ confirmAnswer: false });
    dock.openTab(review("p1", { dirty: true }));
    expect(dock.closeTab("review:p1:changes")).toBe(false);
    expect(confirm).toHaveBeenCalledWith("This tab has unsaved changes. Close it anyway?");
    expect(dock.state.surfaces.tabs).toHaveLength(1);
  });

  it("closing a conversation's last tab forgets that its dock was hidden", () => {
    const { dock, project } = fakeDock();
    const owner = ownerOf(project);
    dock.openTab(review("p1"));
    dock.setDockVisible(owner, false);
    expect(dock.isHidden(owner)).toBe(true);
    dock.closeTab("review:p1:changes");
    expect(dock.isHidden(owner)).toBe(false);
  });

  it("closing the current tab of a conversation activates its last remaining one, not another conversation's", () => {
    const { dock } = fakeDock();
    dock.openTab(review("p1", { id: "p1-a" }));
    dock.openTab(review("c1", { id: "c1-a", owner: { place: "chat", sessionId: "c1" } }));
    dock.openTab(review("p1", { id: "p1-b" }));
    dock.closeTab("p1-b");
    expect(dock.state.surfaces.activeId).toBe("p1-a");
  });

  it("opening in the background keeps the active tab", () => {
    const { dock } = fakeDock();
    dock.openTab(review("p1", { id: "a" }));
    dock.openTab(review("p1", { id: "b" }), false);
    expect(dock.state.surfaces.activeId).toBe("a");
  });
});

describe("pop-out", () => {
  it("opens a 1100 by 780 window titled after the tab, then closes the tab", async () => {
    const { dock, native } = fakeDock();
    const tab = review("p1", { type: "legacy-panel", id: "panel:p1:board:main", title: "Board", url: "http://127.0.0.1:4310/" });
    dock.openTab(tab);
    await dock.popOutTab(tab);
    expect(native.openWindow).toHaveBeenCalledWith({ label: "panel-panel:p1:board:main-23456", url: "http://127.0.0.1:4310/", title: "Tavo — Board", width: 1100, height: 780 });
    expect(dock.state.surfaces.tabs).toEqual([]);
  });

  it("a failed window leaves the tab and says why", async () => {
    const { dock, native } = fakeDock();
    native.openWindow.mockRejectedValueOnce(new Error("no windows today"));
    const tab = review("p1", { type: "web-preview", id: "preview:p1:x", url: "http://localhost:3000/" });
    dock.openTab(tab);
    await dock.popOutTab(tab);
    expect(dock.state.surfaces.tabs).toHaveLength(1);
    expect(dock.state.errorText).toBe("no windows today");
  });
});

describe("window width", () => {
  it("widens once per conversation whose dock appears, again after it was hidden", () => {
    const { dock, native, project } = fakeDock();
    const owner = ownerOf(project);
    dock.syncWindowWidth(owner);
    expect(native.ensureWidth).not.toHaveBeenCalled();
    dock.openTab(review("p1"));
    dock.syncWindowWidth(owner);
    dock.syncWindowWidth(owner);
    expect(native.ensureWidth).toHaveBeenCalledTimes(1);
    dock.setDockVisible(owner, false);
    dock.syncWindowWidth(owner);
    dock.setDockVisible(owner, true);
    dock.syncWindowWidth(owner);
    expect(native.ensureWidth).toHaveBeenCalledTimes(2);
  });
});

describe("workbench tools", () => {
  it("the browser tool becomes a preview of a local address, in its place", () => {
    const { dock } = fakeDock();
    dock.openWorkbenchTool("terminal", TITLES);
    dock.openWorkbenchTool("browser", TITLES);
    const tool = dock.activeTab()!;
    expect(dock.openBrowserFromTool(tool, "http://example.com:3000", "Browser")).toBe(false);
    expect(dock.openBrowserFromTool(tool, "http://localhost:3000", "Browser")).toBe(true);
    expect(dock.state.surfaces.tabs.map((tab) => tab.type)).toEqual(["workbench-tool", "web-preview"]);
    expect(dock.activeTab()).toMatchObject({ type: "web-preview", url: "http://localhost:3000/", owner: tool.owner });
    expect(dock.state.panelLoading).toBe(true);
  });

  it("the terminal sends a fenced command into the selected conversation", async () => {
    const { dock, world } = fakeDock();
    await dock.runCommandFromTool("npm test");
    expect(world.sent).toEqual([
      ["p1", "Run the following command in the current project terminal, following the existing approval policy, and return the actual output:\n\n```sh\nnpm test\n```"],
    ]);
  });
});

describe("plugins", () => {
  it("turning a plugin off closes its panel tabs and drops its panels; the engine's list follows", async () => {
    const client = fakeClient({ listPlugins: async () => ({ plugins: [{ name: "board", enabled: false, panels: [] }] }) });
    const { dock, world } = fakeDock({ client });
    dock.patch({ panelsByCwd: new Map([["/home/me/board", [panel]]]) });
    dock.openTab(review("p1", { type: "legacy-panel", id: "panel:p1:board:main", plugin: "board", url: "http://127.0.0.1:4310/" }));
    dock.openTab(review("p1"));
    await dock.togglePlugin("board", false);
    expect(client.setPlugin).toHaveBeenCalledWith("board", false);
    expect(dock.state.surfaces.tabs.map((tab) => tab.id)).toEqual(["review:p1:changes"]);
    expect(dock.state.panelsByCwd.get("/home/me/board")).toEqual([]);
    expect(world.plugins[0]?.enabled).toBe(false);
  });

  it("a failed change restores the earlier list and says why", async () => {
    const client = fakeClient({ setPlugin: async () => Promise.reject(new Error("plugin is locked")) });
    const { dock, world } = fakeDock({ client });
    const before = world.plugins;
    dock.patch({ panelsByCwd: new Map([["/home/me/board", [panel]]]) });
    await dock.togglePlugin("board", false);
    expect(world.plugins).toBe(before);
    expect(dock.state.panelsByCwd.size).toBe(0);
    expect(dock.state.errorText).toBe("plugin is locked");
  });
});

describe("starting panels", () => {
  it("from the rail without a project conversation: moves to projects and runs nothing", async () => {
    const { dock, world, native } = fakeDock({ zone: "chat", remembered: null });
    await startPluginPanel(dock, "board", "main");
    expect(world.zone).toBe("projects");
    expect(dock.state.errorText).toBe("Open a project before starting this work panel. A panel never runs without a project owner.");
    expect(world.client?.projectPanels).not.toHaveBeenCalled();
    expect(native.startPanel).not.toHaveBeenCalled();
  });

  it("from the rail: the folder's panel starts with no port hint and opens in the dock", async () => {
    const client = fakeClient({ projectPanels: async () => ({ cwd: "/home/me/board", panels: [panel] }) });
    const { dock, native } = fakeDock({ client });
    await startPluginPanel(dock, "board", "main");
    expect(native.startPanel).toHaveBeenCalledWith({ command: "tavo-board", args: ["--serve"], cwd: "/home/me/board", portHint: null });
    expect(dock.activeTab()).toMatchObject({ id: "panel:p1:board:main", type: "legacy-panel", url: "http://127.0.0.1:4310/", owner: { place: "projects", sessionId: "p1" } });
    expect(dock.state).toMatchObject({ launchingPanel: "", panelLoading: true, errorText: "" });
  });

  it.each([
    ["a disabled plugin", { plugins: [{ name: "board", enabled: false, description: "", panels: [] }] }, { panels: [panel] }, "This capability is disabled, so its work panel cannot be started."],
    ["no engine", { client: null }, { panels: [panel] }, "The Tavo engine is not connected."],
    ["a panel the folder lacks", {}, { panels: [] }, "This panel does not apply to the current project. Open a project with its detection markers and try again."],
    ["an answer for another folder", {}, { cwd: "/elsewhere", panels: [panel] }, "This panel does not apply to the current project. Open a project with its detection markers and try again."],
  ])("refuses %s", async (_name, world, answer, message) => {
    const { dock, native } = fakeDock({ client: fakeClient({ projectPanels: async () => answer }), ...world });
    await startPluginPanel(dock, "board", "main");
    expect(dock.state.errorText).toBe(message);
    expect(native.startPanel).not.toHaveBeenCalled();
    expect(dock.state.surfaces.tabs).toEqual([]);
  });

  it("a project left while the command ran gets no tab", async () => {
    const { dock, native, world } = fakeDock();
    native.startPanel.mockImplementationOnce(async () => {
      world.selected = world.remembered = { sessionId: "p2", cwd: "/home/me/other", place: "projects" };
      return "http://127.0.0.1:4310/";
    });
    await openProjectPanel(dock, panel, { sessionId: "p1", cwd: "/home/me/board", place: "projects" });
    expect(dock.state.errorText).toBe("The project context changed. Start the panel again from the current project.");
    expect(dock.state.surfaces.tabs).toEqual([]);
    expect(dock.state.launchingPanel).toBe("");
  });

  it("the header's button reopens an existing panel tab without starting again", async () => {
    const { dock, native, project } = fakeDock();
    await openProjectPanel(dock, { ...panel, port: 4310 }, project);
    expect(native.startPanel).toHaveBeenCalledWith(expect.objectContaining({ portHint: 4310 }));
    dock.openTab(review("p1"));
    await openProjectPanel(dock, panel, project);
    expect(native.startPanel).toHaveBeenCalledTimes(1);
    expect(dock.state.surfaces.activeId).toBe("panel:p1:board:main");
  });
});

describe("turn events", () => {
  const browser = (url: string) => ({ kind: "browser", title: "Dev server", resource: { type: "url", url } });

  it.each([
    ["a good address opens and activates", "http://localhost:5173", "p1", false, 1, "preview", []],
    ["a refused address adds the notice and no tab", "http://example.com:5173", "p1", false, 0, null, ["Unsafe web preview rejected. Only localhost HTTP services with an explicit port are allowed."]],
    ["a hidden dock gets the background tab and says so", "http://localhost:5173", "p1", true, 1, null, ["The web preview was added to a right-side tab. The Dock remains collapsed and will load it when shown."]],
    ["a conversation out of view gains an unseen result", "http://localhost:5173", "c1", false, 1, null, []],
  ])("%s", (_name, url, sessionId, hidden, tabs, active, notices) => {
    const { dock, world, project } = fakeDock();
    if (hidden) dock.setDockVisible(ownerOf(project), false);
    dockEvents(dock).surface(sessionId, browser(url));
    expect(dock.state.surfaces.tabs).toHaveLength(tabs);
    expect(dock.activeTab()?.type === "web-preview" ? "preview" : null).toBe(active);
    expect(world.notices.map(([, text]) => text)).toEqual(notices);
    expect(world.unseen).toEqual(sessionId === "c1" ? ["c1"] : []);
  });

  it("a dirty current tab keeps the preview in the background", () => {
    const { dock, world } = fakeDock();
    dock.openTab(review("p1", { dirty: true }));
    dockEvents(dock).surface("p1", browser("http://localhost:5173"));
    expect(dock.activeTab()?.id).toBe("review:p1:changes");
    expect(world.notices.map(([, text]) => text)).toEqual([
      "The web preview was added to a background tab. Save or discard the current presentation changes before loading it.",
    ]);
  });

  it.each([
    ["presentation", "art-1", "rev-1", true],
    ["spreadsheet", "art-2", "rev-2", true],
    ["document", "art-3", "rev-3", true],
    ["video", "art-4", "rev-4", false],
    ["document", "abc", "rev-5", false],
  ])("an artifact surface of kind %s with ids %s/%s opens a tab: %s", (kind, artifactId, revisionId, opens) => {
    const { dock } = fakeDock();
    dockEvents(dock).surface("p1", { kind, title: "Q3\nplan", resource: { type: "artifact", artifactId, revisionId } });
    expect(dock.activeTab()).toEqual(
      opens
        ? { type: "artifact", id: `artifact:projects:p1:${artifactId}`, title: "Q3 plan", surfaceKind: kind, mode: "docked", owner: { place: "projects", sessionId: "p1", cwd: "/home/me/board", artifactId, revisionId } }
        : null,
    );
  });

  it("an artifact surface outside the personal Space is dropped", () => {
    const { dock } = fakeDock({ personal: false });
    dockEvents(dock).surface("p1", { kind: "document", resource: { type: "artifact", artifactId: "art-1", revisionId: "rev-1" } });
    expect(dock.state.surfaces.tabs).toEqual([]);
  });

  it("a diff becomes the review tab, holding its last 300,000 units", () => {
    const { dock } = fakeDock();
    const text = `${"x".repeat(10)}${"+".repeat(300_000)}`;
    dockEvents(dock).diff("p1", text);
    const tab = dock.activeTab();
    expect(tab).toMatchObject({ id: "review:p1:changes", type: "review", title: "Review" });
    expect(tab?.diff).toHaveLength(300_000);
    expect(tab?.diff?.startsWith("+")).toBe(true);
  });

  it("a diff for an unlisted conversation does nothing", () => {
    const { dock } = fakeDock();
    dockEvents(dock).diff("gone", "+a");
    expect(dock.state.surfaces.tabs).toEqual([]);
  });
});

describe("the active work object header", () => {
  it.each([
    ["a shown review tab", false, "p1", "[TAVO_DESKTOP_ACTIVE_WORK_OBJECT\nkind=review\nintent=apply_user_request_to_active_visible_object\nscope=current_task_changes\n]\n\n"],
    ["a hidden dock", true, "p1", ""],
    ["another conversation", false, "c1", ""],
  ])("%s", (_name, hidden, sessionId, header) => {
    const { dock, project } = fakeDock();
    dock.openTab(review("p1"));
    if (hidden) dock.setDockVisible(ownerOf(project), false);
    expect(dock.workObjectHeaderFor(sessionId)).toBe(header);
  });
});
