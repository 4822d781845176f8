// The capability directory and the dock, against the fake `tavo serve`:
// a plugin's panel opens from the directory, and turning the plugin off
// closes it.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";
import { nativeCalls } from "./support/shellPage";

const READY_MS = 20_000;
const NATIVE = { ensure_extension_window_width: { answer: true }, start_panel: { answer: "http://127.0.0.1:4399/" } };

const paramsOf = (home: LegacyEngineHome, method: string) =>
  home
    .frames()
    .filter((frame) => frame.message?.method === method)
    .map((frame) => frame.message?.params as Record<string, unknown>);

async function openProject(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
  await page.keyboard.press("Control+2");
  await page.locator(".legacy-conversation", { hasText: "Fix the flaky upload test" }).locator(".legacy-conversation-open").click({ timeout: READY_MS });
  await page.waitForSelector(".talk-composer-box", { timeout: READY_MS });
}

async function openInstalled(page: Page) {
  await page.keyboard.press("Control+,");
  await page.click(".settings-nav-item[data-section=capabilities]");
  await page.click("#capability-tab-installed", { timeout: READY_MS });
}

describe.skipIf(!fakeEngineExe)("plugins from the capability directory in the dock", () => {
  const suite = engineSuite();

  it("opens a panel beside the project conversation and closes it when the plugin is turned off", async () => {
    const { page, home } = await suite.openLegacy({}, { extraScript: NATIVE });
    await openProject(page);
    await openInstalled(page);
    await page.click(".settings-actions button >> text=Slide studio");
    await expect.poll(() => page.locator(".dock-tab[data-active] [role=tab]").textContent(), { timeout: READY_MS }).toBe("Slide studio");
    expect((await nativeCalls(page)).filter((call) => call.command === "start_panel").map((call) => call.args)).toEqual([
      { command: "slides", args: ["--serve"], cwd: "/srv/projects/atlas-site", portHint: null },
    ]);

    await openInstalled(page);
    await page.getByRole("button", { name: "slides: Disable capability" }).click();
    await page.getByRole("button", { name: "slides: Enable capability" }).waitFor();
    expect(paramsOf(home, "plugins.set")).toEqual([{ name: "slides", enabled: false }]);
    await page.keyboard.press("Escape");
    expect(await page.locator(".dock-tab", { hasText: "Slide studio" }).count()).toBe(0);
  });
});
