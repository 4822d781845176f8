// @vitest-environment happy-dom
import { StrictMode } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../i18n/catalogues";
import { installNativeMock, type MockAnswer, type NativeMock } from "../testing/nativeMock";
import { renderDom, settle, textOf, waitFor, type Rendered } from "../testing/renderDom";
import { fakeSystemScheme } from "../testing/systemScheme";
import { ShellRoot } from "./ShellRoot";

let mock: NativeMock;
let rendered: Rendered | null = null;

beforeAll(() => loadCatalogues("en", ["ws"]));
beforeEach(() => {
  mock = installNativeMock();
  globalThis.__TAVO_RENDERER_STATE__ = "booting";
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  mock.remove();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  localStorage.clear();
});

async function boot(entryMode: MockAnswer, { strict = false } = {}) {
  mock.script("workspace_entry_mode", entryMode);
  rendered = await renderDom(strict ? <StrictMode><ShellRoot /></StrictMode> : <ShellRoot />);
  await settle();
  return rendered.container;
}

describe("shell start-up", () => {
  it("asks for the crash report, then the entry mode, then reports ready", async () => {
    await boot({ answer: "workspace" });
    expect(mock.commands()).toEqual(["pending_crash_report", "workspace_entry_mode", "renderer_ready"]);
    expect(globalThis.__TAVO_RENDERER_STATE__).toBe("ready");
    expect(document.documentElement.dataset.tavoRenderer).toBe("ready");
  });

  it("asks and reports once under development's double effects", async () => {
    await boot({ answer: "workspace" }, { strict: true });
    expect(mock.commands().filter((c) => c !== "pending_crash_report")).toEqual(["workspace_entry_mode", "renderer_ready"]);
  });

  it("reports ready while the entry mode is still unanswered", async () => {
    const container = await boot({ hold: true });
    expect(mock.commands()).toContain("renderer_ready");
    expect(container.querySelector("main[role=status]")?.textContent).toBe("TavoOpening your workspace…");
  });

  // The first lazy load transforms the interface module's whole graph, which takes a while on a busy machine.
  const FIRST_LOAD_MS = 15_000;

  it.each(["workspace", "lab"])(
    "loads the Workspace interface for %s",
    async (mode) => {
      const container = await boot({ answer: mode });
      const root = await waitFor(() => container.querySelector("[data-workspace-mode]"), FIRST_LOAD_MS);
      expect(root.getAttribute("data-workspace-mode")).toBe(mode);
    },
    FIRST_LOAD_MS + 5_000,
  );

  it("loads the older interface's entry for legacy", async () => {
    const container = await boot({ answer: "legacy" });
    const legacy = await waitFor(() => container.querySelector(".legacy-boot"), FIRST_LOAD_MS);
    expect(textOf(legacy.querySelector("h1"))).toBe("Tavo");
    expect(legacy.getAttribute("aria-busy")).not.toBeNull();
    expect(container.querySelector("[data-workspace-mode]")).toBeNull();
  }, FIRST_LOAD_MS + 5_000);

  it.each<[string, MockAnswer]>([
    ["a failed command", { reject: "Invalid explicit legacy-entry switch" }],
    ["an answer in another case", { answer: "Legacy" }],
    ["an unknown answer", { answer: "modern" }],
  ])("shows the entry failure after %s and loads no interface", async (_name, answer) => {
    const container = await boot(answer);
    const alert = container.querySelector("main[role=alert]");
    expect(textOf(alert)).toBe("TavoCould not verify the workspace entry. Existing data is retained.");
    expect(container.querySelector("[data-workspace-mode], .legacy-loading, .legacy-boot")).toBeNull();
    expect(mock.commands()).not.toContain("workspace_connection");
  });
});

describe("theme while running", () => {
  it.each([
    ["system", "dark"],
    ["light", "light"],
  ] as const)("follows a switch of the system to dark in %s mode until the shell closes", async (mode, after) => {
    localStorage.setItem("tavo.theme", mode);
    const scheme = fakeSystemScheme(false);
    await boot({ answer: "workspace" });
    expect(document.documentElement.dataset.theme).toBe("light");
    scheme.switchTo(true);
    expect(document.documentElement.dataset.theme).toBe(after);
    await rendered!.unmount();
    rendered = null;
    expect(scheme.listeners.size).toBe(0);
  });
});
