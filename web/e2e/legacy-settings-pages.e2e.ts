// The older interface's settings pages against the fake `tavo serve`: the
// command-line tool card and the coding worker on "App & updates", Computer
// Use and Action Guard on "Safety & permissions", the learning ledger and the
// capability directory.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { LegacyEngineHome } from "./support/legacyEngine";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const READY_MS = 20_000;
const SHOTS = process.env.TAVO_SCREENSHOTS ?? "";

const framesOf = (home: LegacyEngineHome, method: string) => home.frames().filter((frame) => frame.message?.method === method);
const paramsOf = (home: LegacyEngineHome, method: string) => framesOf(home, method).map((frame) => frame.message?.params as Record<string, unknown>);

async function ready(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
}

async function openSection(page: Page, section: string) {
  await page.keyboard.press("Control+,");
  await page.click(`.settings-nav-item[data-section=${section}]`);
}

const card = (page: Page, title: string) => page.locator(".settings-card", { has: page.getByRole("heading", { name: title, exact: true }) });

const cli = (change: Record<string, unknown> = {}) => ({
  path: "/tmp/o'neil/.tavo/bin/tavo",
  bundledVersion: "1.2.0",
  available: true,
  installed: true,
  current: true,
  managed: true,
  blocked: false,
  ...change,
});
const NOT_INSTALLED = cli({ installed: false, current: false, managed: false });

describe.skipIf(!fakeEngineExe)("the older interface's settings pages", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("installs the command-line tool and offers the PATH line when the login shell misses it", async () => {
    const { page } = await suite.openLegacy(
      {},
      {
        extraScript: {
          synchronize_command_line_tavo: { answer: NOT_INSTALLED },
          inspect_command_line_tavo: [{ answer: NOT_INSTALLED }, { answer: cli() }],
          install_command_line_tavo: { answer: cli() },
          inspect_terminal_tavo: { answer: { path: null, version: null, usesManagedCli: false, pathSource: "loginShell" } },
        },
      },
    );
    await ready(page);
    await openSection(page, "engine");
    const tool = card(page, "Command-line Tavo");
    await tool.locator(".settings-card-head .settings-badge", { hasText: "Not installed" }).waitFor();
    await tool.getByText("No tavo command found").waitFor();
    // Without a managed install there is no line to copy.
    await tool.getByText("The Desktop CLI is not on this PATH").waitFor();
    expect(await tool.getByRole("button", { name: "Copy PATH command" }).count()).toBe(0);

    await tool.getByRole("button", { name: "Install CLI" }).click();
    await tool.getByText("Command-line Tavo installed at version 1.2.0").waitFor();
    await tool.locator(".settings-card-head .settings-badge", { hasText: "Current" }).waitFor();
    expect(await tool.locator(".settings-path-line").textContent()).toBe(`export PATH='/tmp/o'\\''neil/.tavo/bin':"$PATH"; hash -r`);
    const copy = tool.getByRole("button", { name: "Copy PATH command" });
    await copy.click();
    await expect.poll(() => tool.locator(".settings-notice button").textContent()).not.toBe("Copy PATH command");
  });

  it("saves the coding worker, and a refused save asks for a fresh read", async () => {
    const { page, home } = await suite.openLegacy({
      methods: { "settings.coding.update": { error: { code: -32009, message: "coding settings changed; read them again" }, times: 1 } },
    });
    await ready(page);
    await openSection(page, "engine");
    await page.getByText("Advanced · coding-worker compatibility").click();
    const select = page.locator("#coding-executor-preference");
    await select.selectOption("pi");
    await page.getByRole("button", { name: "Save preference" }).click();
    await page.getByText("The save was not confirmed or the preference changed elsewhere. Read the latest preference before saving again.").waitFor();
    expect(await select.isDisabled()).toBe(true);
    expect(paramsOf(home, "settings.coding.update")[0]).toMatchObject({ executor: "pi", expectedRevision: 0 });

    await page.getByRole("button", { name: "Read latest preference" }).click();
    await expect.poll(() => select.isDisabled()).toBe(false);
    expect(await page.getByText("The save was not confirmed").count()).toBe(0);
    await select.selectOption("pi");
    await page.getByRole("button", { name: "Save preference" }).click();
    await page.getByText("Preference saved for new coding work").waitFor();
    expect(paramsOf(home, "settings.coding.update")[1]).toMatchObject({ executor: "pi", expectedRevision: 0 });
    expect(await page.locator(".settings-card", { hasText: "Coding executor" }).locator(".settings-card-head .settings-badge").textContent()).toBe("Pi · built in");
  });

  it("keeps the coding worker a personal-space setting", async () => {
    const { page, home } = await suite.openLegacy();
    await ready(page);
    await page.click(".legacy-space-trigger");
    await page.getByRole("menuitemradio", { name: /Northwind Research/ }).click();
    await expect.poll(() => page.textContent(".legacy-space-trigger")).toContain("Northwind Research");
    await openSection(page, "engine");
    await page.getByText("Advanced · coding-worker compatibility").click();
    await page.getByText("Personal-space setting").waitFor();
    expect(framesOf(home, "settings.coding.get")).toHaveLength(0);
  });

  it("saves Computer Use's apps and installs browser control, which asks for a restart", async () => {
    const { page, home } = await suite.openLegacy();
    await ready(page);
    await openSection(page, "security");
    const computer = page.locator("#settings-computer-use");
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe("settings-computer-use");
    await computer.getByText("linux · at-spi").waitFor();
    const save = computer.getByRole("button", { name: "Save Computer Use" });
    expect(await save.isDisabled()).toBe(true);
    await computer.getByLabel("Approved apps").fill("Files\n\n");
    expect(await save.isDisabled()).toBe(true);
    await computer.getByLabel("Approved apps").fill("Chrome,微信，Feishu");
    await computer.getByLabel("Local screen access").selectOption("click");
    await save.click();
    await computer.getByText("Computer Use policy saved").waitFor();
    expect(paramsOf(home, "settings.computer.save")[0]).toMatchObject({ mode: "click", apps: ["Chrome", "微信", "Feishu"] });
    expect(await computer.getByLabel("Approved apps").inputValue()).toBe("Chrome\n微信\nFeishu");

    await computer.getByRole("button", { name: "Install browser control" }).click();
    await computer.getByText("Browser control is installed").waitFor();
    await computer.getByText("ready · 0.4.1").waitFor();
    await computer.getByRole("button", { name: "Restart engine" }).waitFor();
  });

  it("removes Action Guard's stored key after the confirmation and tests the connection", async () => {
    const { page, home } = await suite.openLegacy();
    await ready(page);
    await openSection(page, "security");
    const guard = page.locator("#settings-action-guard");
    await guard.getByText("Stored by Tavo").waitFor();
    // Unsaved edits never ride along with the removal.
    await guard.getByLabel("Jev model").fill("jev-unsaved");
    await guard.getByLabel("TypeSafe API Key").fill("ts-typed-not-sent");
    const questions: string[] = [];
    page.once("dialog", (dialog) => {
      questions.push(dialog.message());
      void dialog.dismiss();
    });
    await guard.getByRole("button", { name: "Remove stored key" }).click();
    await expect.poll(() => questions.length).toBe(1);
    expect(framesOf(home, "settings.decision.save")).toHaveLength(0);
    page.once("dialog", (dialog) => void dialog.accept());
    await guard.getByRole("button", { name: "Remove stored key" }).click();
    await guard.getByText("Action Guard settings saved").waitFor();
    expect(paramsOf(home, "settings.decision.save")[0]).toEqual({
      engine: "off",
      mode: "shadow",
      model: "jev-latest",
      baseURL: "https://typesafe.invalid/v1",
      clearApiKey: true,
      cwd: expect.any(String),
    });
    await guard.getByText("Missing").waitFor();
    await guard.getByText("Restart Tavo Engine to apply this policy").waitFor();

    const test = guard.getByRole("button", { name: "Test connection" });
    expect(await test.isDisabled()).toBe(true);
    await guard.getByLabel("TypeSafe API Key").fill("wrong-key-123");
    await test.click();
    await guard.getByText("TypeSafe rejected the key [redacted]").waitFor();
    await guard.getByLabel("TypeSafe API Key").fill("ts-good");
    await test.click();
    await guard.getByText("Connection verified").waitFor();
    await guard.getByText("jev-latest · allow · 83% · 120 ms").waitFor();
  });

  it("approves a learning record with its revision and syncs the organization", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { organization: true } });
    await ready(page);
    await openSection(page, "learning");
    const invoice = page.locator(".learning-record[data-record=l-invoice]");
    await invoice.getByText("R07").waitFor();
    await invoice.getByRole("button", { name: "Approve" }).click();
    await page.getByText("Review decision saved").waitFor();
    expect(paramsOf(home, "learning.review")[0]).toMatchObject({ id: "l-invoice", decision: "approve", expectedRevision: 7 });
    expect(await invoice.count()).toBe(0);
    await page.click(".settings-tabs [data-tab=active]");
    await page.locator(".learning-record[data-record=l-invoice]").getByRole("button", { name: "Revoke" }).waitFor();

    await page.getByRole("button", { name: "Sync organization" }).click();
    await page.getByText("Organization learning is current").waitFor();
    await page.getByText("v1 · 1").waitFor();
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-settings-learning-en.png` });
  });

  it("switches a plugin off, reloading plugins and skills, and puts it back when the engine refuses", async () => {
    const { page, home } = await suite.openLegacy({ methods: { "plugins.set": { error: { code: -32000, message: "plugin store is busy" }, times: 1 } } });
    await ready(page);
    await openSection(page, "capabilities");
    await page.click("#capability-tab-installed");
    const slides = page.getByRole("button", { name: "slides: Disable capability" });
    await slides.click();
    // The refusal goes to the window's error line, under the dialog.
    await expect.poll(() => page.textContent("[data-dock-error] span")).toBe("plugin store is busy");
    await expect.poll(() => slides.getAttribute("aria-pressed")).toBe("true");

    const plugins = framesOf(home, "plugins.list").length;
    const skills = framesOf(home, "skills.list").length;
    await slides.click();
    await page.getByRole("button", { name: "slides: Enable capability" }).waitFor();
    expect(paramsOf(home, "plugins.set")[1]).toEqual({ name: "slides", enabled: false });
    await expect.poll(() => framesOf(home, "skills.list").length).toBe(skills + 1);
    expect(framesOf(home, "plugins.list").length).toBe(plugins + 1);

    // Arrow Left wraps from the first tab to the last.
    await page.click("#capability-tab-skills");
    await page.keyboard.press("ArrowLeft");
    expect(await page.evaluate(() => document.activeElement?.id)).toBe("capability-tab-installed");
    await page.keyboard.press("Home");
    await page.getByText("team", { exact: true }).waitFor();
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-settings-capabilities-en.png` });
    await page.getByRole("button", { name: "Create a skill" }).click();
    await expect.poll(() => framesOf(home, "session.create").length).toBe(1);
    // The new conversation's composer holds the builder's prompt, ready to send.
    await expect.poll(() => page.inputValue(".talk-composer-box")).toContain("I want to create a reusable Tavo skill.");
  });

  it("prepares the local decision engine after its confirmation and follows it until ready", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { settingsPages: { zeda: "ready" } } });
    await ready(page);
    await openSection(page, "security");
    const guard = page.locator("#settings-action-guard");
    await guard.getByLabel("Decision engine").selectOption("zeda-mlx");
    expect(await guard.getByLabel("Operating mode").inputValue()).toBe("shadow");
    expect(await guard.getByLabel("Operating mode").isDisabled()).toBe(true);
    await guard.getByText("Not downloaded").waitFor();
    page.once("dialog", (dialog) => void dialog.accept());
    await guard.getByRole("button", { name: "Prepare local engine" }).click();
    await guard.getByText("Local preparation started").waitFor();
    expect(paramsOf(home, "settings.decision.zeda.prepare")).toEqual([{ confirmDownload: true }]);
    await guard.getByText("Ready for local testing").waitFor({ timeout: 10_000 });
    await guard.getByRole("button", { name: "Test local engine" }).click();
    await guard.getByText("Local test passed · observation only").waitFor();
  });
});
