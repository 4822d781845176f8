// The older interface's main window against the fake `tavo serve`: zones and
// their shortcuts, the settings dialog, its stored choices, the sidebar editor
// and the language switch.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const READY_MS = 20_000;

async function ready(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
}

const stored = (page: Page, key: string) => page.evaluate((name) => localStorage.getItem(name), key);
const zone = (page: Page) => page.getAttribute(".legacy-window", "data-zone");
const railEntries = (page: Page) => page.$$eval(".legacy-rail-item", (buttons) => buttons.map((button) => button.getAttribute("data-entry")));
const focusedLabel = (page: Page) => page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.textContent ?? "");

async function openSection(page: Page, section: string) {
  await page.keyboard.press("Control+,");
  await page.click(`.settings-nav-item[data-section=${section}]`);
}

describe.skipIf(!fakeEngineExe)("the older interface's main window", () => {
  const suite = engineSuite();

  it("changes the zone with Control and 1, 2 and 4 and remembers it", async () => {
    const { page } = await suite.openLegacy();
    await ready(page);
    // Without an organization connection the rail offers no groups entry.
    expect(await railEntries(page)).toEqual(["core.chat", "settings"]);
    await page.keyboard.press("Control+2");
    expect(await zone(page)).toBe("projects");
    expect(await stored(page, "tavo.zone")).toBe("projects");
    await page.keyboard.press("Control+4");
    expect(await zone(page)).toBe("groups");
    expect(await stored(page, "tavo.zone")).toBe("groups");
    await page.keyboard.press("Control+1");
    expect(await zone(page)).toBe("chat");
    expect(await stored(page, "tavo.zone")).toBe("chat");
    expect(await page.getAttribute("[data-entry='core.chat']", "title")).toBe("Workbench Ctrl+1");
  });

  it("opens settings with Control and comma on its first button, keeps Tab inside and gives focus back on Escape", async () => {
    const { page } = await suite.openLegacy();
    await ready(page);
    await page.keyboard.press("Control+2");
    await page.focus("#tavoSearch");
    await page.keyboard.press("Control+,");
    await page.waitForSelector("[role=dialog][aria-modal=true]");
    expect(await page.textContent("[role=dialog] .dialog-title")).toBe("Settings");
    expect(await focusedLabel(page)).toBe("Close settings");
    await page.keyboard.press("Shift+Tab");
    const last = await focusedLabel(page);
    expect(last).not.toBe("Close settings");
    await page.keyboard.press("Tab");
    expect(await focusedLabel(page)).toBe("Close settings");
    await page.keyboard.press("Escape");
    expect(await page.locator("[role=dialog]").count()).toBe(0);
    expect(await page.evaluate(() => document.activeElement?.id)).toBe("tavoSearch");
    expect(await zone(page)).toBe("projects");
    expect(await stored(page, "tavo.zone")).toBe("projects");
  });

  it("stores the default approval and the execution display", async () => {
    const { page } = await suite.openLegacy();
    await ready(page);
    await openSection(page, "security");
    expect(await page.locator(".settings-card", { hasText: "Default action approval" }).locator(".settings-notice").textContent()).toContain("Safety boundaries remain active");
    await page.selectOption("#tavo-default-approval", { label: "Allow edits and commands" });
    expect(await stored(page, "tavo.approval")).toBe("full-auto");
    await page.waitForSelector("[role=alert] >> text=Full automation is enabled");
    await page.click("[role=radio] >> text=Debug");
    expect(await stored(page, "tavo.executionView.v1")).toBe("debug");
    expect(await page.locator(".settings-card", { hasText: "Execution display" }).locator(".settings-item").textContent()).toContain("token usage");
  });

  it("names an older engine on App & updates with the bundled engine's button", async () => {
    const { page } = await suite.openLegacy({ legacy: { version: "1.1.0" } });
    await ready(page);
    await openSection(page, "engine");
    await page.waitForSelector("[role=dialog] [role=alert] >> text=The running Tavo engine is older or incompatible");
    expect(await page.textContent("[role=dialog] [role=alert]")).toContain("bundled with this Desktop: 1.2.0");
    expect(await page.locator("[role=dialog] [role=alert]", { hasText: "older or incompatible" }).locator("button").textContent()).toBe("Use bundled engine");
  });

  it("hides, shows and moves sidebar entries, changing the rail and tavo.navigation.v1", async () => {
    const { page } = await suite.openLegacy({ legacy: { organization: true } });
    await ready(page);
    await page.waitForSelector("[data-entry='core.groups']");
    await openSection(page, "lang");
    await page.click(".settings-disclosure summary");
    await page.click("[role=switch][aria-label='Hide: Groups']");
    await page.click("[role=switch][aria-label='Show: Slide studio']");
    expect(await railEntries(page)).toEqual(["core.chat", "plugin.slides.presentation", "settings"]);
    await page.click("button[aria-label='Move up: Slide studio']");
    await page.click("button[aria-label='Move up: Slide studio']");
    const record = JSON.parse((await stored(page, "tavo.navigation.v1"))!) as { order: string[]; hidden: string[]; shown: string[] };
    expect(record.hidden).toEqual(["core.groups"]);
    expect(record.shown).toEqual(["plugin.slides.presentation"]);
    // The scheduled-tasks entry, never offered, keeps its place in the stored order.
    expect(record.order.slice(0, 3)).toEqual(["plugin.slides.presentation", "core.tasks", "core.chat"]);
    expect(await railEntries(page)).toEqual(["plugin.slides.presentation", "core.chat", "settings"]);
    // The disabled plugin's panel is never offered.
    expect(await page.locator(".module-dock-row[data-entry='plugin.ledger.spreadsheet']").count()).toBe(0);
  });

  it("opens settings on the model connections when the engine needs credentials", async () => {
    const { page } = await suite.openLegacy({ legacy: { setupState: "needs-credentials" } });
    await ready(page);
    await page.waitForSelector("[role=dialog] .settings-nav-item[data-section=providers][aria-current=page]");
    expect(await page.textContent("#settings-providers-title")).toBe("Models & connections");
    expect(await zone(page)).toBe("chat");
  });

  it("switches every text at once with the language buttons", async () => {
    const { page } = await suite.openLegacy();
    await ready(page);
    await openSection(page, "lang");
    await page.click(".settings-segment >> text=中文");
    await page.waitForSelector(".settings-nav-item[data-section=lang] >> text=外观与语言");
    expect(await page.getAttribute("[role=dialog] .legacy-settings-close", "aria-label")).toBe("关闭设置");
    expect(await page.getAttribute("[data-entry='core.chat']", "aria-label")).not.toBe("Workbench");
    expect(await page.evaluate(() => localStorage.getItem("tavo.locale"))).toBe("zh-Hans");
    await page.click(".settings-segment >> text=English");
    await page.waitForSelector(".settings-nav-item[data-section=lang] >> text=Appearance & language");
    expect(await page.getAttribute("[data-entry='core.chat']", "aria-label")).toBe("Workbench");
  });
});
