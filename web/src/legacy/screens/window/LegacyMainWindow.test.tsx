// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { loadLegacyDictionary } from "../../../i18n";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import type { EngineClient } from "../../engine";
import { NO_UPDATE, type LegacyConnection } from "../../model/window/connection";
import { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import { LegacyWindowView } from "./LegacyMainWindow";

let rendered: Rendered | null = null;
beforeEach(async () => {
  localStorage.clear();
  await loadLegacyDictionary("en");
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  document.body.replaceChildren();
});

const client = {
  listSessions: async () => ({ sessions: [] }),
  listPlugins: async () => ({ plugins: [{ name: "board", enabled: true, panels: [{ id: "main", title: "Board" }] }] }),
  listSkills: async () => ({ skills: [] }),
  listSpaces: async () => ({ activeId: "personal", spaces: [{ id: "personal", name: "Personal" }] }),
  listOrganizationConnections: async () => ({ connections: [{ id: "org", label: "Org" }] }),
  listAgents: async () => ({ agents: [] }),
  // An engine without the organization desk.
  supports: () => false,
  supportsFeature: () => false,
  listDeskConnections: async () => null,
  onServerEvent: () => () => {},
} as unknown as EngineClient;

const connection = (change: Partial<LegacyConnection> = {}): LegacyConnection => ({
  client,
  engineInfo: { pid: 7, version: "1.2.0", provider: "openai", model: "gpt-5", cwd: "/engine" },
  desktopVersion: "0.9.0",
  update: NO_UPDATE,
  restarting: false,
  home: "",
  engineTasksRunning: false,
  errorText: "",
  cli: { status: null, installing: false, message: "", tone: "success", install: vi.fn(), replaceStatus: vi.fn(), inspect: vi.fn(), inspectTerminal: vi.fn() },
  restartEngine: vi.fn(),
  downloadDesktopUpdate: vi.fn(),
  applyDownloadedUpdate: vi.fn(),
  dismissError: vi.fn(),
  ...change,
});

const key = (init: KeyboardEventInit) =>
  act(async () => void (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init })));

async function open(change: Partial<LegacyConnection> = {}) {
  const model = new LegacyWindowModel({ locale: "en", setBadge: async () => {} });
  rendered = await renderDom(<LegacyWindowView connection={connection(change)} model={model} />);
  await act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
  return { model, root: rendered.container };
}

describe("LegacyMainWindow", () => {
  it("names Ctrl shortcuts in the rail's tooltips and counts above 9 as 9+", async () => {
    const { model, root } = await open({ update: { ...NO_UPDATE, availableVersion: "2.0.0" } });
    const titles = [...root.querySelectorAll(".legacy-rail-item")].map((button) => button.getAttribute("title"));
    expect(titles).toEqual(["Workbench Ctrl+1", "Groups Ctrl+4", "update available: 2.0.0"]);
    expect(root.querySelector("[data-entry=settings]")!.getAttribute("aria-label")).toBe("Settings, update available 2.0.0");
    await act(async () => model.setContributionVisible("core.tasks", true));
    await act(async () => model.setUnseenRunCount(12));
    // The tasks entry is never offered on the rail; its count shows in the settings navigation.
    expect(root.querySelector("[data-entry='core.tasks']")).toBeNull();
    await key({ key: ",", ctrlKey: true });
    expect(document.querySelector("[data-section=automations] .legacy-rail-count")!.textContent).toBe("9+");
  });

  it("opens settings with Ctrl+, on its first button, cycles Tab over laid-out controls and closes on Escape", async () => {
    const { model } = await open();
    const opener = document.querySelector<HTMLElement>("[data-entry='core.chat']")!;
    opener.focus();
    await key({ key: ",", ctrlKey: true });
    const dialog = document.querySelector<HTMLElement>("[role=dialog]")!;
    expect(dialog.getAttribute("aria-labelledby")).toBe(dialog.querySelector("h2")!.id);
    expect(dialog.querySelector("h2")!.textContent).toBe("Settings");
    expect(document.activeElement?.getAttribute("aria-label")).toBe("Close settings");
    // A control that is not laid out is skipped.
    const buttons = [...dialog.querySelectorAll<HTMLElement>("button")];
    const last = buttons.at(-1)!;
    const hidden = buttons.at(-2)!;
    vi.spyOn(hidden, "getClientRects").mockReturnValue([] as unknown as DOMRectList);
    buttons.at(-3)!.focus();
    await key({ key: "Tab" });
    expect(document.activeElement).toBe(last);
    await key({ key: "Tab" });
    expect(document.activeElement?.getAttribute("aria-label")).toBe("Close settings");
    await key({ key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(last);
    await key({ key: "Escape" });
    expect(document.querySelector("[role=dialog]")).toBeNull();
    expect(document.activeElement).toBe(opener);
    expect(model.getSnapshot().zone).toBe("chat");
  });

  it("changes zones with Ctrl+1, 2 and 4 and shows the error line with its dismiss button", async () => {
    const dismissError = vi.fn();
    const { model, root } = await open({ errorText: "The engine refused", dismissError });
    await key({ key: "2", ctrlKey: true });
    expect(model.getSnapshot().zone).toBe("projects");
    await key({ key: "4", ctrlKey: true });
    expect(model.getSnapshot().zone).toBe("groups");
    await key({ key: "1", ctrlKey: true });
    expect(model.getSnapshot().zone).toBe("chat");
    expect(root.querySelector("[role=alert]")!.textContent).toContain("The engine refused");
    await act(async () => root.querySelector<HTMLButtonElement>(".legacy-error-line button")!.click());
    expect(dismissError).toHaveBeenCalled();
  });
});
