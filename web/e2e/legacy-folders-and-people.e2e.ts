// Project folders and choosing people in the older interface's main window
// against the fake `tavo serve`: folder groups and taking a folder off the
// list, the "New" menu's people list and colleague creation, the agent
// picker of a project conversation, and a failed rename beside its row.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";

const READY_MS = 20_000;
const HOME = "/home/ana";

const paramsOf = (home: LegacyEngineHome, method: string) =>
  home.frames().filter((frame) => frame.message?.method === method).map((frame) => frame.message?.params as Record<string, unknown>);

async function openWindow(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-contacts .legacy-contact", { timeout: READY_MS });
}

const group = (page: Page, folder: string) => page.locator(`.legacy-folder-group[data-folder="${folder}"]`);
const folderNames = (page: Page) => page.locator(".legacy-folder-group").evaluateAll((groups) => groups.map((each) => each.getAttribute("data-folder")));

async function openNewMenu(page: Page, entry: RegExp) {
  await page.click(".legacy-new-menu > button");
  await page.getByRole("menuitem", { name: entry }).click();
}

describe.skipIf(!fakeEngineExe)("project folders and people in the older interface", () => {
  const suite = engineSuite();

  it("groups project conversations by folder and takes a folder off the list until it is opened again", async () => {
    const { page } = await suite.openLegacy({}, { extraScript: { "plugin:dialog|open": { answer: "/srv/projects/atlas-site" } } });
    await openWindow(page);
    await page.keyboard.press("Control+2");
    await page.waitForSelector(".legacy-folder-group");
    expect(await folderNames(page)).toContain("/srv/projects/atlas-site");
    // The scheduled run and the chat gateway share the engine's folder but are never project conversations.
    expect(await page.locator(".legacy-folder-group .legacy-conversation-title").allTextContents()).not.toContain("Morning digest");

    await group(page, "/srv/projects/atlas-site").locator(".legacy-conversation-open").first().click();
    await page.waitForSelector(".legacy-transcript .legacy-reply");
    const asked: string[] = [];
    page.once("dialog", (dialog) => {
      asked.push(dialog.message());
      void dialog.accept();
    });
    await group(page, "/srv/projects/atlas-site").locator(".legacy-folder-remove").click();
    await group(page, "/srv/projects/atlas-site").waitFor({ state: "detached" });
    expect(asked[0]).toContain("Remove from the project list “atlas-site”?");
    expect(asked[0]).toContain("Nothing on disk is deleted.");
    // The open conversation lay in that folder: the window went to "chat" first.
    await page.waitForSelector(".legacy-window[data-zone=chat]");
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem("tavo.hiddenWorkspaces.space.personal"))) ?? "[]")).toEqual(["/srv/projects/atlas-site"]);

    await page.keyboard.press("Control+n");
    await page.waitForSelector(".legacy-window[data-zone=projects]");
    await group(page, "/srv/projects/atlas-site").waitFor();
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem("tavo.hiddenWorkspaces.space.personal"))) ?? "[]")).toEqual([]);
  });

  it("starts a chat with someone from the people list", async () => {
    const { page, home } = await suite.openLegacy();
    await openWindow(page);
    await openNewMenu(page, /Start a chat/);
    const people = page.getByRole("menu", { name: "Who would you like to talk to?" });
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("Search name or role");
    await people.getByRole("searchbox").fill("nobody at all");
    expect(await people.textContent()).toContain("No matching colleague");
    await people.getByRole("searchbox").fill("DESIGN");
    expect(await people.getByRole("menuitem").count()).toBe(1);
    await people.getByRole("menuitem", { name: /Mira/ }).click();
    await page.waitForSelector(".legacy-transcript .legacy-reply");
    expect(await page.textContent(".legacy-conversation-head strong")).toBe("Mira");
    expect(paramsOf(home, "session.resume")).toHaveLength(1);
    expect(paramsOf(home, "session.create")).toHaveLength(0);
  });

  it("closes the New menu with Escape and gives the focus back to its button; arrows wrap", async () => {
    const { page } = await suite.openLegacy();
    await openWindow(page);
    await page.click(".legacy-new-menu > button");
    const focused = () => page.evaluate(() => document.activeElement?.textContent ?? "");
    await expect.poll(focused).toContain("Start a chat");
    await page.keyboard.press("ArrowUp");
    expect(await focused()).toContain("Set up a colleague manually");
    await page.keyboard.press("ArrowDown");
    expect(await focused()).toContain("Start a chat");
    await page.keyboard.press("Escape");
    await page.waitForSelector(".legacy-new-menu [role=menu]", { state: "detached" });
    expect(await focused()).toBe("New");
  });

  it.each([
    ["offers colleague creation and starts it in the personal workspace", { legacy: { capabilities: { features: { add: ["agent.creation.v1"] } } } }, true],
    ["leaves it out on an engine that cannot propose colleagues", {}, false],
  ])("%s", async (_, scenario, offered) => {
    const { page, home } = await suite.openLegacy(scenario, { extraScript: { get_home: { answer: HOME } } });
    await openWindow(page);
    await page.click(".legacy-new-menu > button");
    expect(await page.getByRole("menuitem", { name: /Create a colleague/ }).count()).toBe(offered ? 1 : 0);
    if (!offered) return;
    await page.getByRole("menuitem", { name: /Create a colleague/ }).click();
    await expect.poll(() => paramsOf(home, "session.create").length).toBe(1);
    expect(paramsOf(home, "session.create")[0]).toEqual({ cwd: `${HOME}/.tavo/workspace` });
    await page.waitForSelector(".legacy-window[data-zone=chat] .legacy-conversation-pane");
  });

  it("picks another agent in a project conversation; the replies wear the header's portrait colours", async () => {
    const { page, home } = await suite.openLegacy();
    await openWindow(page);
    await page.keyboard.press("Control+2");
    await group(page, "/srv/projects/harbor-api").locator(".legacy-conversation-open").first().click();
    await page.waitForSelector(".legacy-transcript .legacy-reply");
    expect(await page.textContent(".legacy-project-folder")).toBe("In · harbor-api/srv/projects/harbor-api");
    expect(await page.textContent(".legacy-agent-picker-trigger")).toContain("Tavo");

    await page.click(".legacy-agent-picker-trigger");
    const menu = page.getByRole("menu", { name: "Choose an Agent" });
    expect(await menu.textContent()).toContain("2 members · Every Agent keeps separate history");
    expect(await menu.getByRole("menuitem").first().getAttribute("data-agent-ref")).toBe("main");
    await menu.getByRole("searchbox").fill("no such agent");
    expect(await menu.textContent()).toContain("No matching Agents");
    await menu.getByRole("searchbox").fill("screens");
    await menu.getByRole("menuitem", { name: /Mira/ }).click();
    await expect.poll(() => page.textContent(".legacy-conversation-head strong")).toBe("Mira");
    await page.waitForSelector(".legacy-transcript .legacy-reply");
    // Mira's newest conversation in her home folder, resumed.
    expect(paramsOf(home, "session.resume").length).toBe(2);

    const accent = (selector: string) => page.locator(selector).first().evaluate((element) => getComputedStyle(element).getPropertyValue("--agent-accent"));
    const headAccent = await accent(".legacy-conversation-head .agent-portrait");
    expect(headAccent).not.toBe("");
    expect(await accent(".legacy-reply .agent-portrait")).toBe(headAccent);
  });

  it("names a dismissed agent on the picker by its ref", async () => {
    const { page } = await suite.openLegacy({ methods: { "agents.list": { result: { agents: [], runtimeOptions: [], dismissedAgentRefs: ["global:mira"] } } } });
    await openWindow(page);
    await page.keyboard.press("Control+2");
    await page.locator(".legacy-conversation", { hasText: "Publish the design tokens" }).locator(".legacy-conversation-open").click();
    await page.waitForSelector(".legacy-transcript .legacy-reply");
    expect(await page.textContent(".legacy-agent-picker-name")).toBe("Dismissed Agentmira");
  });

  it("shows a failed rename beside its row and keeps the field open", async () => {
    const { page } = await suite.openLegacy({ methods: { "session.rename": { error: { code: -32000, message: "title store is read-only" } } } });
    await openWindow(page);
    await page.keyboard.press("Control+2");
    const row = page.locator(".legacy-conversation", { hasText: "Review the billing API" });
    await row.locator(".legacy-row-actions > button").click();
    await row.getByRole("menuitem", { name: "Rename" }).click();
    await page.fill(".legacy-rename", "Billing review");
    await page.press(".legacy-rename", "Enter");
    await expect.poll(() => page.locator(".legacy-rename-field [role=alert]").textContent()).toBe("Rename failed: title store is read-only");
    expect(await page.locator("[data-conversation-error]").count()).toBe(0);
    expect(await page.inputValue(".legacy-rename")).toBe("Billing review");
  });
});
