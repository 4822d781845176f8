// The running entry module: start-up order, the interface switch, and the
// error boundary when an interface module cannot load.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { BrowserContext } from "playwright-core";
import {
  builtModule,
  nativeCalls,
  nativeCommands,
  rendererState,
  startShellHarness,
  waitForCommand,
  type ShellHarness,
} from "./support/shellPage";

let harness: ShellHarness;
beforeAll(async () => {
  harness = await startShellHarness();
});
afterAll(() => harness?.close());

/** Collects the built modules the page asks for, by their name before the hash. */
function trackModules(loaded: Set<string>) {
  return async (context: BrowserContext) =>
    context.on("request", (request) => {
      const match = /\/assets\/([A-Za-z.-]+?)-[\w-]+\.js$/.exec(new URL(request.url()).pathname);
      if (match) loaded.add(match[1]!);
    });
}

describe("entry module", () => {
  it("asks for the crash report, then the entry mode, then reports ready, with the theme applied first", async () => {
    const page = await harness.open({
      colorScheme: "dark",
      // Held, so the Workspace interface asks for its engine once and then waits.
      script: { workspace_connection: { hold: true } },
      beforeScripts: () => localStorage.setItem("tavo.violet-appearance.v1", '{"darkTheme":"obsidian"}'),
    });
    await page.waitForSelector("[data-workspace-mode=workspace]");
    await waitForCommand(page, "workspace_connection");
    expect(await nativeCommands(page)).toEqual([
      "pending_crash_report",
      "workspace_entry_mode",
      "renderer_ready",
      "workspace_connection",
    ]);
    expect(await rendererState(page)).toBe("ready");
    const attributes = await page.evaluate(() => {
      const root = document.documentElement;
      return [
        root.dataset.tavoRenderer,
        root.dataset.theme,
        root.dataset.themePreference,
        root.dataset.visualTheme,
        root.dataset.transparency,
        root.dataset.motion,
        root.style.colorScheme,
      ];
    });
    expect(attributes).toEqual(["ready", "dark", "system", "obsidian", "standard", "standard", "dark"]);
  });

  it("follows the system switching to dark while it runs, without a reload", async () => {
    const page = await harness.open({ colorScheme: "light", script: { workspace_connection: { hold: true } } });
    await page.waitForSelector("[data-workspace-mode=workspace]");
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe("light");
    // Gone if the page reloaded.
    await page.evaluate(() => Object.assign(window, { __sameDocument: true }));
    await page.emulateMedia({ colorScheme: "dark" });
    await page.waitForFunction(() => document.documentElement.dataset.theme === "dark");
    expect(await page.evaluate(() => [document.documentElement.style.colorScheme, "__sameDocument" in window])).toEqual(["dark", true]);
  });

  it("reports ready while the entry mode is still unanswered", async () => {
    const page = await harness.open({ script: { workspace_entry_mode: { hold: true } } });
    await page.waitForFunction(() => globalThis.__TAVO_RENDERER_STATE__ === "ready");
    expect(await page.textContent("main[role=status]")).toBe("TavoOpening your workspace…");
    expect(await nativeCommands(page)).toEqual(["pending_crash_report", "workspace_entry_mode", "renderer_ready"]);
  });

  it.each([
    ["en-US", "Could not verify the workspace entry. Existing data is retained."],
    ["zh-CN", "无法验证工作区入口。现有数据已保留。"],
  ])("shows the entry failure for an unexpected mode and loads no interface (%s)", async (locale, text) => {
    const modules = new Set<string>();
    const page = await harness.open({
      locale,
      script: { workspace_entry_mode: { answer: "Legacy" } },
      prepare: trackModules(modules),
    });
    await page.waitForSelector("main[role=alert]");
    expect(modules).toContain("index");
    expect(await page.textContent("main[role=alert] p")).toBe(text);
    expect(await page.textContent("main[role=alert] h1")).toBe("Tavo");
    expect([...modules].filter((name) => name === "WorkspaceLocalDev" || name === "LegacyDesktopEntry")).toEqual([]);
  });

  it("shows the entry failure when the desktop refuses the legacy switch", async () => {
    const page = await harness.open({ script: { workspace_entry_mode: { reject: "Invalid explicit legacy-entry switch" } } });
    await page.waitForSelector("main[role=alert]");
    expect(await page.textContent("main[role=alert] p")).toBe("Could not verify the workspace entry. Existing data is retained.");
  });

  it.each([
    ["en-US", "one person, a team of agents"],
    ["zh-CN", "一个人，一支 Agent 团队"],
  ])("opens the older interface's boot screen in its language (%s)", async (locale, tagline) => {
    const modules = new Set<string>();
    const page = await harness.open({
      locale,
      script: { workspace_entry_mode: { answer: "legacy" } },
      prepare: trackModules(modules),
    });
    await page.waitForSelector(`.legacy-boot-tagline >> text=${tagline}`);
    expect(modules).toContain("LegacyDesktopEntry");
    expect(modules).not.toContain("WorkspaceLocalDev");
  });

  it("loads the Workspace interface in lab mode", async () => {
    const page = await harness.open({ script: { workspace_entry_mode: { answer: "lab" } } });
    await page.waitForSelector("[data-workspace-mode=lab]");
    expect(await page.textContent("[data-workspace-mode=lab] h1")).toBe("Tavo Workspace Lab");
    // Lab mode asks only for the isolated acceptance engine.
    await waitForCommand(page, "workspace_dev_connection");
    expect(await nativeCommands(page)).not.toContain("workspace_connection");
  });

  it("shows the recovery card and offers the recorded failure when the interface module cannot load", async () => {
    const draft = {
      reportVersion: 1,
      consentVersion: 1,
      appVersion: "1.2.1",
      platform: "linux",
      arch: "x86_64",
      kind: "renderer_exception",
      occurredAtMs: 1_767_225_600_000,
      fingerprint: "e".repeat(64),
      summary: "TypeError reached the Tavo renderer recovery boundary",
      context: ["Lazy"],
    };
    const page = await harness.open({
      script: { pending_crash_report: [{ answer: null }, { answer: draft }] },
      prepare: (context) => context.route(`**${builtModule("WorkspaceLocalDev")}`, (route) => route.fulfill({ status: 404 })),
    });
    await page.waitForSelector("main[role=alert] >> text=The interface did not start");
    await page.waitForSelector("[role=dialog] >> text=Help us diagnose the last unexpected exit");

    expect(await rendererState(page)).toBe("recovery");
    const calls = await nativeCalls(page);
    expect(calls.map((call) => call.command)).toEqual([
      "pending_crash_report",
      "workspace_entry_mode",
      "renderer_ready",
      "renderer_ready",
      "record_renderer_failure",
      "pending_crash_report",
    ]);
    // The production build keeps component names, so the record names real components.
    expect(calls[4]!.args).toEqual({
      errorName: "TypeError",
      componentNames: ["Lazy", "Suspense", "DesktopEntrySwitch", "RendererReadyReporter", "RendererErrorBoundary", "ShellRoot"],
    });
    expect(await page.textContent("main[role=alert] button")).toBe("Reload Tavo");
  });
});
