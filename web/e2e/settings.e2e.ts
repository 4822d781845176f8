// The Workspace settings dialog against the fake engine: its own second
// connection, model connections, runtimes and the runtime proxy, the discard
// guard, read-only roles, and appearance and language changes that every
// screen takes at once. Screenshots are kept under test-results/.
import path from "node:path";
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { engineSuite, paramsOf, sent } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const SCREENSHOTS = path.resolve(import.meta.dirname, "../test-results");

async function waitUntil(check: () => boolean, what: string): Promise<void> {
  for (let i = 0; i < 200; i += 1) {
    if (check()) return;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  throw new Error(`timed out waiting for ${what}`);
}

async function openSettings(page: Page) {
  await page.locator(".main-header").getByRole("button", { name: "Settings", exact: true }).click();
  // Found by its class: its name follows the interface language.
  const dialog = page.locator(".settings-dialog[role=dialog]");
  await dialog.locator(".settings-frame").waitFor();
  expect(await dialog.getAttribute("aria-label")).toBe("Settings");
  return dialog;
}

async function goTo(page: Page, name: string) {
  await page.locator(".settings-side nav").getByRole("button", { name }).click();
}

describe.skipIf(!fakeEngineExe)("Workspace settings", () => {
  const suite = engineSuite({ screenshots: SCREENSHOTS });

  const open = async (scenario: object = {}, options: { locale?: string; colorScheme?: "light" | "dark" } = {}) => {
    const { page, home } = await suite.connect(scenario, options);
    await page.locator(".main-sidebar-name", { hasText: "Studio" }).waitFor();
    return { page, home };
  };

  it("opens on a second connection and adds, edits, deletes and imports connections", async () => {
    const { page, home } = await open();
    const dialog = await openSettings(page);
    const select = sent(home, "workspace.settings.select");
    expect(select).toHaveLength(1);
    const mainSocket = sent(home, "workspace.select")[0]!.socket;
    expect(select[0]!.socket).not.toBe(mainSocket);
    await page.screenshot({ path: path.join(SCREENSHOTS, "settings-overview-en-light.png") });

    await goTo(page, "Connections");
    await dialog.getByRole("listitem", { name: "Local model" }).waitFor();
    await dialog.getByRole("button", { name: "Add connection" }).click();
    await dialog.getByLabel("Connection name").fill("Team gateway");
    await dialog.getByLabel("Base URL").fill("gateway.example.test/v1");
    await dialog.getByText("Enter a web address that starts with https:// or http://.").waitFor();
    await dialog.getByLabel("Base URL").fill("https://gateway.example.test/v1");
    await dialog.getByLabel("Model ID").fill("gateway-large");
    await dialog.getByLabel("API Key").fill("sk-secret-typed-once");
    await dialog.getByRole("button", { name: "Save workspace connection" }).click();
    const card = dialog.getByRole("listitem", { name: "Team gateway" });
    await card.waitFor();
    expect(await card.textContent()).toContain("Saved in the system keyring");
    // The key was sent once and is kept nowhere in the page.
    const adds = sent(home, "workspace.connection.add");
    expect(adds).toHaveLength(1);
    expect(paramsOf(adds[0]).input).toMatchObject({ label: "Team gateway", provider: "openai", apiKey: "sk-secret-typed-once" });
    const kept = await page.evaluate(() => JSON.stringify(localStorage) + JSON.stringify(sessionStorage) + document.body.innerHTML);
    expect(kept).not.toContain("sk-secret-typed-once");

    await card.getByRole("button", { name: "Edit" }).click();
    expect(await dialog.getByLabel("API Key (leave blank to keep saved key)").inputValue()).toBe("");
    await dialog.getByLabel("Connection name").fill("Team gateway EU");
    await dialog.getByRole("button", { name: "Save workspace connection" }).click();
    await dialog.getByRole("listitem", { name: "Team gateway EU" }).waitFor();
    expect(paramsOf(sent(home, "workspace.connection.edit")[0]).input).toMatchObject({ label: "Team gateway EU", apiKey: "" });

    await dialog.getByRole("listitem", { name: "Team gateway EU" }).getByRole("button", { name: "Delete" }).click();
    await page.getByRole("dialog", { name: "Confirm connection deletion" }).getByRole("button", { name: "Confirm deletion of connection and key" }).click();
    await dialog.getByRole("listitem", { name: "Team gateway EU" }).waitFor({ state: "detached" });
    expect(paramsOf(sent(home, "workspace.connection.delete")[0])).toMatchObject({ approved: true });

    await dialog.getByText("Legacy connections found; review before importing").click();
    expect(await dialog.getByRole("listitem", { name: "Keyless older connection" }).getByRole("button", { name: "Import this connection" }).isDisabled()).toBe(true);
    await dialog.getByRole("listitem", { name: "Older engine connection" }).getByRole("button", { name: "Import this connection" }).click();
    await page.getByRole("dialog", { name: "Confirm legacy connection import" }).getByRole("button", { name: "Confirm import into this workspace" }).click();
    await dialog.locator(".settings-list").first().getByRole("listitem", { name: "Older engine connection" }).waitFor();
    expect(paramsOf(sent(home, "workspace.connection.import")[0])).toMatchObject({ sourceId: "legacy-openai", approved: true });
    // Once imported it is not offered again.
    const older = dialog.locator(".settings-legacy").getByRole("listitem", { name: "Older engine connection" });
    await older.getByText("Already in this workspace").waitFor();
    expect(await older.getByRole("button").count()).toBe(0);
    await page.screenshot({ path: path.join(SCREENSHOTS, "settings-connections-en-light.png") });
  });

  it("keeps a draft on Keep editing and leaves it on Discard", async () => {
    const { page } = await open();
    const dialog = await openSettings(page);
    await goTo(page, "Connections");
    await dialog.getByRole("button", { name: "Add connection" }).click();
    await dialog.getByLabel("Connection name").fill("Half typed");
    await goTo(page, "Runtimes");
    const confirm = page.getByRole("alertdialog", { name: "Discard unsaved changes?" });
    await confirm.waitFor();
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("Keep editing");
    await confirm.getByRole("button", { name: "Keep editing" }).click();
    expect(await dialog.getByLabel("Connection name").inputValue()).toBe("Half typed");
    expect(await dialog.locator(".settings-page-title").textContent()).toBe("Connections");

    await page.keyboard.press("Escape");
    await confirm.getByRole("button", { name: "Discard and leave" }).click();
    await page.getByRole("dialog", { name: "Settings" }).waitFor({ state: "detached" });
  });

  it("enables a runtime, installs one with approval, and sets and clears the proxy", async () => {
    // Claude Code is missing on this machine, so it is the one to install.
    const { page, home } = await open({ spaces: { Studio: { missingRuntimes: ["claude"] } } });
    const dialog = await openSettings(page);
    await goTo(page, "Runtimes");
    await dialog.getByText(/^Last checked/).waitFor();

    await dialog.getByRole("group", { name: "Codex" }).getByRole("button", { name: "Enable" }).click();
    const enable = page.getByRole("dialog", { name: "Enable installed engine" });
    await enable.getByRole("button", { name: "Confirm" }).click();
    await dialog.getByText("Enabled.", { exact: true }).waitFor();
    expect(paramsOf(sent(home, "workspace.runtime.registerLocal")[0])).toMatchObject({ runtimeId: "codex", loginSource: "host", approved: true });
    await dialog.getByRole("group", { name: "Codex" }).getByText("Available · 0.98.0").waitFor();

    await dialog.getByRole("group", { name: "Claude Code" }).getByRole("button", { name: "Install when needed" }).click();
    const install = page.getByRole("dialog", { name: "Confirm engine installation" });
    expect(await install.textContent()).toContain("Up to 50 MB");
    await install.getByRole("button", { name: "Approve this download and installation" }).click();
    await dialog.getByText("claude · Downloading and checking files…").waitFor();
    await dialog.getByText("claude · Installed and enabled").waitFor();

    const address = dialog.getByLabel("Proxy address");
    await address.fill("http://user:pw@proxy.example.test:8080");
    await dialog.getByRole("button", { name: "Save runtime proxy" }).click();
    await dialog.getByText("Enter an HTTP or HTTPS proxy address without credentials, a path, query or fragment.").waitFor();
    expect(sent(home, "workspace.runtime.proxy.set")).toHaveLength(0);
    await address.fill("http://127.0.0.1:18888/");
    await dialog.getByRole("button", { name: "Save runtime proxy" }).click();
    await dialog.getByText(/^Saved\. New runtime processes/).waitFor();
    expect(await address.inputValue()).toBe("http://127.0.0.1:18888");
    await dialog.getByRole("button", { name: "Use inherited environment" }).click();
    await waitUntil(() => sent(home, "workspace.runtime.proxy.set").length === 2, "the clearing save");
    expect(sent(home, "workspace.runtime.proxy.set").map((frame) => paramsOf(frame).proxyUrl)).toEqual(["http://127.0.0.1:18888", null]);
    await page.screenshot({ path: path.join(SCREENSHOTS, "settings-runtimes-en-light.png") });
  });

  it("shows a member every workspace page read-only and claims no role it was not given", async () => {
    const { page } = await open({ spaces: { Studio: { role: "member" }, Research: { role: "" } } });
    const dialog = await openSettings(page);
    await goTo(page, "Connections");
    await dialog.getByText("Only owners and admins can make changes. These workspace settings are read-only.").waitFor();
    expect(await dialog.getByRole("button", { name: "Add connection" }).isDisabled()).toBe(true);

    await dialog.locator(".settings-scope-button").click();
    await dialog.getByRole("menuitemradio", { name: "Research" }).click();
    await goTo(page, "Workspace");
    await dialog.locator(".settings-general h3", { hasText: "Research" }).waitFor();
    expect(await dialog.locator(".settings-facts").textContent()).not.toContain("Owner");
    // The main chat stays in its own workspace.
    expect(await page.locator(".main-sidebar-name").first().textContent()).toContain("Studio");
  });

  it("switches theme and language, and every screen changes at once", async () => {
    const { page } = await open({}, { colorScheme: "light" });
    const dialog = await openSettings(page);
    await goTo(page, "Appearance & language");
    await dialog.getByRole("button", { name: /Obsidian/ }).click();
    await page.waitForFunction(() => document.documentElement.dataset.theme === "dark" && document.documentElement.dataset.visualTheme === "obsidian");
    expect(await dialog.getByRole("combobox", { name: "Theme", exact: true }).inputValue()).toBe("dark");
    // A pressed segment's text stays readable on the dark theme's light accent (WCAG AA, 4.5:1).
    const contrast = await dialog.locator(".settings-segment[aria-pressed=true]").first().evaluate((element) => {
      const channels = (color: string) => color.match(/[\d.]+/g)!.slice(0, 3).map(Number);
      const luminance = (color: string) => {
        const [r, g, b] = channels(color).map((value) => {
          const c = value / 255;
          return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r! + 0.7152 * g! + 0.0722 * b!;
      };
      const style = getComputedStyle(element);
      const [light, dark] = [luminance(style.backgroundColor), luminance(style.color)].sort((a, b) => b - a);
      return (light! + 0.05) / (dark! + 0.05);
    });
    expect(contrast).toBeGreaterThanOrEqual(4.5);
    await page.screenshot({ path: path.join(SCREENSHOTS, "settings-appearance-en-dark.png") });

    await dialog.getByRole("combobox", { name: "Language", exact: true }).selectOption("zh-Hans");
    await dialog.locator(".settings-page-title", { hasText: "外观与语言" }).waitFor();
    await page.screenshot({ path: path.join(SCREENSHOTS, "settings-appearance-zh-Hans-dark.png") });
    await goTo(page, "概览");
    await page.screenshot({ path: path.join(SCREENSHOTS, "settings-overview-zh-Hans-dark.png") });
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    expect(await page.locator("html").getAttribute("lang")).toBe("zh-Hans");
    expect(await page.locator(".main-header").getByRole("button", { name: "设置", exact: true }).count()).toBe(1);
  });

  it("reviews tool sources from Settings whichever colleague the main window shows", async () => {
    const { page } = await open({ capabilities: ["workspace.v1", "workspace.i18n.v1", "workspace.extensions.v1", "workspace.extensions.manager.v1", "workspace.extensions.owner-review.v1"] });
    await page.locator(".roster-row", { hasText: "Mira" }).click();
    await page.locator(".main-title", { hasText: "Mira" }).waitFor();
    const dialog = await openSettings(page);
    await goTo(page, "Plugins & MCP");
    const review = dialog.getByRole("region", { name: "Review MCP sources" });
    await review.getByRole("button", { name: "Review source" }).waitFor();
    expect(await review.textContent()).not.toContain("Open the main Tavo conversation");
    await page.screenshot({ path: path.join(SCREENSHOTS, "settings-plugins-colleague-en-light.png") });
  });

  it.each([
    { locale: "en-US", colorScheme: "light" as const, page: "Runtimes", usedBy: "Used by: Tavo, Mira, and Jun", name: "settings-runtimes-used-by-en-light.png" },
    { locale: "zh-CN", colorScheme: "dark" as const, page: "引擎", usedBy: "使用者：Tavo、Mira和Jun", name: "settings-runtimes-used-by-zh-dark.png" },
  ])("joins the names of an engine's colleagues as the language joins a list ($locale)", async ({ locale, colorScheme, page: pageName, usedBy, name }) => {
    const { page } = await open({}, { locale, colorScheme });
    const dialog = page.locator(".settings-dialog[role=dialog]");
    await page.keyboard.press("Control+,");
    await dialog.locator(".settings-frame").waitFor();
    await goTo(page, pageName);
    await dialog.getByText(usedBy).scrollIntoViewIfNeeded();
    await page.screenshot({ path: path.join(SCREENSHOTS, name) });
  });

  it("shows the stored Traditional Chinese choice in the language select", async () => {
    const { page } = await open({}, { locale: "en-US" });
    await page.evaluate(() => localStorage.setItem("tavo.locale", "zh-Hant"));
    await page.reload();
    await page.locator(".main-sidebar-name", { hasText: "Studio" }).waitFor();
    await page.keyboard.press("Control+,");
    const dialog = page.locator(".settings-dialog[role=dialog]");
    await dialog.locator(".settings-frame").waitFor();
    await goTo(page, "外觀與語言");
    const select = dialog.getByRole("combobox", { name: "語言", exact: true });
    expect(await select.inputValue()).toBe("zh-Hant");
    expect(await select.evaluate((element: HTMLSelectElement) => element.selectedOptions[0]?.textContent)).toBe("繁體中文");
  });
});
