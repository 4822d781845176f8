// The extension dock beside a conversation of the older interface, against
// the fake `tavo serve`: surfaces a turn announces, the tool views, plugin
// panels from the header and the rail, and the window's single widening.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";
import { nativeCalls } from "./support/shellPage";

const READY_MS = 20_000;
const SHOTS = process.env.TAVO_SCREENSHOTS ?? "";
const NATIVE = {
  ensure_extension_window_width: { answer: true },
  start_panel: { answer: "http://127.0.0.1:4399/" },
};

const framesOf = (home: LegacyEngineHome, method: string) =>
  home
    .frames()
    .filter((frame) => frame.message?.method === method)
    .map((frame) => frame.message?.params as Record<string, unknown>);
const callsOf = async (page: Page, command: string) => (await nativeCalls(page)).filter((call) => call.command === command);

// A turn that announces these events between its start and end.
const announcing = (...events: object[]) => ({
  legacy: { capabilities: { events: { add: ["event.surface"] } }, turn: { events, intervalMs: 20 } },
});
const browserSurface = (url: string) => ({ method: "event.surface", params: { kind: "browser", title: "Dev server", resource: { type: "url", url } } });

async function ready(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
}

// The main assistant's latest conversation.
async function openChat(page: Page) {
  await ready(page);
  await page.locator('.legacy-contact[data-agent-ref="main"] .legacy-contact-open').click({ timeout: READY_MS });
  await page.waitForSelector(".talk-composer-box", { timeout: READY_MS });
}

async function openProject(page: Page) {
  await ready(page);
  await page.keyboard.press("Control+2");
  await page.locator(".legacy-conversation", { hasText: "Fix the flaky upload test" }).locator(".legacy-conversation-open").click({ timeout: READY_MS });
  await page.waitForSelector(".talk-composer-box", { timeout: READY_MS });
}

async function say(page: Page, text: string) {
  await page.fill(".talk-composer-box", text);
  await page.press(".talk-composer-box", "Enter");
}

const notices = (page: Page) => page.locator(".legacy-transcript-item[data-kind=notice]").allTextContents();
const activeTab = (page: Page) => page.locator(".dock-tab[data-active] [role=tab]").textContent();

describe.skipIf(!fakeEngineExe)("the extension dock", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("opens and activates a local page a turn announces, widening the window once", async () => {
    const { page, home } = await suite.openLegacy(announcing(browserSurface("http://localhost:5173")), { extraScript: NATIVE });
    await openChat(page);
    await say(page, "Start the dev server");
    await expect.poll(() => activeTab(page), { timeout: READY_MS }).toBe("Dev server");
    expect(await page.locator(".extension-dock .dock-frame").getAttribute("sandbox")).toBe("allow-scripts allow-same-origin allow-forms allow-modals allow-downloads");
    expect(await page.locator(".extension-dock .dock-head-facts").textContent()).toContain("http://localhost:5173");
    await expect.poll(async () => (await callsOf(page, "ensure_extension_window_width")).length).toBe(1);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-dock-preview.png` });

    // Written while the page is shown, the message names it for the engine; the transcript shows only what was typed.
    await say(page, "Make the header blue");
    await expect.poll(() => framesOf(home, "session.submit").length, { timeout: READY_MS }).toBe(2);
    expect(framesOf(home, "session.submit")[1]?.text).toBe(
      "[TAVO_DESKTOP_ACTIVE_WORK_OBJECT\nkind=browser\nintent=apply_user_request_to_active_visible_object\norigin=http://localhost:5173\n]\n\nMake the header blue",
    );
    await page.locator(".legacy-transcript-item[data-kind=user]", { hasText: "Make the header blue" }).waitFor();
    expect(await page.locator(".legacy-transcript").textContent()).not.toContain("TAVO_DESKTOP");
  });

  it("refuses an address that is not a local service: a notice and no tab", async () => {
    const { page } = await suite.openLegacy(announcing(browserSurface("http://example.com:5173")), { extraScript: NATIVE });
    await openChat(page);
    await say(page, "Show the site");
    await expect.poll(() => notices(page), { timeout: READY_MS }).toContain("Unsafe web preview rejected. Only localhost HTTP services with an explicit port are allowed.");
    expect(await page.locator(".extension-dock").count()).toBe(0);
    expect(await callsOf(page, "ensure_extension_window_width")).toEqual([]);
  });

  it("keeps a page in a background tab while the dock is hidden, and says so", async () => {
    const { page } = await suite.openLegacy(announcing(browserSurface("http://127.0.0.1:8080/app")), { extraScript: NATIVE });
    await openChat(page);
    await page.click(".dock-launcher-anchor > button");
    await page.click("[role=menuitem] >> text=Terminal");
    await page.waitForSelector(".dock-tool[data-tool=terminal]");
    await page.click(".dock-head button >> text=Hide extension screen");
    expect(await page.locator(".extension-dock").count()).toBe(0);
    await say(page, "Start the app");
    await expect
      .poll(() => notices(page), { timeout: READY_MS })
      .toContain("The web preview was added to a right-side tab. The Dock remains collapsed and will load it when shown.");
    const toggle = page.locator(".dock-header-actions button", { hasText: "Extension screen" });
    expect(await toggle.textContent()).toBe("◫ Extension screen 2");
    await toggle.click();
    expect(await activeTab(page)).toBe("Terminal");
  });

  it("sends the terminal's command as a fenced sh block and the files tool's path into the composer", async () => {
    const { page, home } = await suite.openLegacy({}, { extraScript: NATIVE });
    await openChat(page);
    await page.click(".dock-launcher-anchor > button");
    await page.click("[role=menuitem] >> text=Files");
    const search = page.locator(".dock-tool[data-tool=files] input[type=search]");
    await search.fill("module-00");
    await page.locator(".dock-files button", { hasText: "src/module-001.ts" }).waitFor({ timeout: READY_MS });
    await expect.poll(() => framesOf(home, "files.search").at(-1)).toMatchObject({ query: "module-00", limit: 50 });
    const searches = framesOf(home, "files.search");
    // Typing pauses 140 ms before it asks: the keystrokes of one fill ask once.
    expect(searches.filter((params) => params.query !== "")).toHaveLength(1);
    await page.fill(".talk-composer-box", "Look at");
    await page.click(".dock-files button >> text=src/module-001.ts");
    await expect.poll(() => page.inputValue(".talk-composer-box")).toBe("Look at\n@src/module-001.ts ");

    await page.click(".dock-launcher-dock > button");
    await page.click("[role=menuitem] >> text=Terminal");
    // Focused, the dock takes the conversation's place until it is asked back.
    await page.click(".dock-head button >> text=Focus extension screen");
    expect(await page.locator(".dock-primary").isHidden()).toBe(true);
    await page.click(".dock-head button >> text=Show the primary workspace beside it");
    expect(await page.locator(".dock-primary").isVisible()).toBe(true);
    await page.fill(".dock-tool[data-tool=terminal] textarea", "  npm test  ");
    await page.click(".dock-tool[data-tool=terminal] button[type=submit]");
    await expect.poll(() => framesOf(home, "session.submit").length, { timeout: READY_MS }).toBe(1);
    expect(JSON.stringify(framesOf(home, "session.submit")[0])).toContain(
      JSON.stringify("Run the following command in the current project terminal, following the existing approval policy, and return the actual output:\n\n```sh\nnpm test\n```").slice(1, -1),
    );
  });

  it("starts a project's panel without a port with no port hint, and puts a diff into the review tab", async () => {
    // Only the last 300,000 units reach the tab: the long line before the change is cut at its start.
    const diff = `${"x".repeat(300_010)}\n--- a/upload.ts\n+++ b/upload.ts\n@@ -1 +1 @@\n-retry(1)\n+retry(3)`;
    const { page } = await suite.openLegacy({ legacy: { turn: { events: [{ method: "event.diff", params: { text: diff } }], intervalMs: 20 } } }, { extraScript: NATIVE });
    await openProject(page);
    const button = page.locator(".dock-panel-button", { hasText: "◧ Slide studio" });
    await button.click({ timeout: READY_MS });
    await expect.poll(() => activeTab(page), { timeout: READY_MS }).toBe("Slide studio");
    const [started] = await callsOf(page, "start_panel");
    expect(started?.args).toEqual({ command: "slides", args: ["--serve"], cwd: "/srv/projects/atlas-site", portHint: null });
    expect(await button.getAttribute("aria-pressed")).toBe("true");
    expect(await page.locator(".extension-dock iframe").getAttribute("src")).toBe("http://127.0.0.1:4399/");

    await say(page, "Fix the upload retry");
    await expect.poll(() => activeTab(page), { timeout: READY_MS }).toBe("Review");
    await expect.poll(() => page.locator(".dock-review [data-line]").evaluateAll((lines) => lines.map((line) => line.getAttribute("data-line")))).toEqual(["context", "file", "file", "hunk", "remove", "add"]);
    // The kept 300,000 units, each of its six lines ending in a line break.
    expect(await page.locator(".dock-review").evaluate((node) => node.textContent?.length)).toBe(300_000 + 1);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-dock-review.png` });
  });

  it("from the rail without a project conversation moves to projects, says why and starts nothing", async () => {
    const { page, home } = await suite.openLegacy({}, {
      extraScript: NATIVE,
      beforeScripts: () => localStorage.setItem("tavo.navigation.v1", JSON.stringify({ version: 1, order: [], hidden: [], shown: ["plugin.slides.presentation"] })),
    });
    await ready(page);
    await page.click('.legacy-rail-item[data-entry="plugin.slides.presentation"]', { timeout: READY_MS });
    await page.locator("[data-dock-error]", { hasText: "Open a project before starting this work panel. A panel never runs without a project owner." }).waitFor();
    expect(await page.locator(".legacy-window").getAttribute("data-zone")).toBe("projects");
    expect(await callsOf(page, "start_panel")).toEqual([]);
    expect(framesOf(home, "project.panels")).toEqual([]);
  });
});
