// The collaboration Workspace of the older interface against the fake
// `tavo serve`: reading and writing a channel, unconfirmed sends and their
// retry, signing in again, leaving with unconfirmed writes, the roster and
// what a plain member may do.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";

const READY_MS = 20_000;
const SEND = "workspace.collaboration.send";

const sends = (home: LegacyEngineHome) =>
  home.frames().filter((frame) => frame.message?.method === SEND).map((frame) => frame.message?.params as Record<string, unknown>);
const composer = (page: Page) => page.getByRole("textbox", { name: "Message", exact: true });
const sendButton = (page: Page) => page.getByRole("button", { name: "Send ↑" });
const focusedName = (page: Page) => page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.textContent ?? "");

async function openCollaboration(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.click("text=Open collaboration Workspace →", { timeout: READY_MS });
  await page.waitForSelector(".collab-overlay");
}

async function chooseNorthwind(page: Page) {
  await page.waitForSelector(".collab-side select:not([disabled])");
  await page.selectOption(".collab-side select", "ws-northwind");
  await page.waitForSelector(".collab-message-list .collab-message");
}

const collaboration = (script: object) => ({ legacy: { collaboration: script } });

describe.skipIf(!fakeEngineExe)("the collaboration Workspace", () => {
  const suite = engineSuite();

  it("opens a Workspace and a channel, reads earlier history and sends with Enter", async () => {
    const { page, home } = await suite.openLegacy();
    await openCollaboration(page);
    await chooseNorthwind(page);
    expect(await page.textContent(".collab-header h1")).toBe("# general");
    expect(await page.locator(".collab-message-list .collab-message").count()).toBe(20);
    await page.click("text=Load earlier messages");
    await page.waitForFunction(() => document.querySelectorAll(".collab-message-list .collab-message").length === 30);
    expect(await page.locator("text=Load earlier messages").count()).toBe(0);
    await page.click(".collab-channel >> text=design");
    await page.waitForFunction(() => document.querySelector(".collab-header h1")?.textContent === "# design");
    await composer(page).fill("Design review moved to three o'clock.");
    await composer(page).press("Enter");
    await page.waitForSelector(".collab-message[data-own=true]:not(.collab-pending) >> text=Design review moved to three o'clock.");
    expect(await composer(page).inputValue()).toBe("");
    expect(sends(home)).toEqual([expect.objectContaining({ workspaceId: "ws-northwind", channelId: "ch-design", body: "Design review moved to three o'clock." })]);
  });

  it("refuses a draft of more than 8 KB", async () => {
    const { page } = await suite.openLegacy();
    await openCollaboration(page);
    await chooseNorthwind(page);
    await composer(page).fill("é".repeat(4096));
    expect(await sendButton(page).isEnabled()).toBe(true);
    await composer(page).fill(`${"é".repeat(4096)}a`);
    expect(await sendButton(page).isDisabled()).toBe(true);
    await page.waitForSelector("text=Message exceeds 8 KB. Shorten it.");
  });

  it("keeps a send answered for another sender pending and retries it with the same key", async () => {
    const { page, home } = await suite.openLegacy(collaboration({ patch: [{ method: SEND, answer: { senderPrincipalId: "principal-someone-else" } }] }));
    await openCollaboration(page);
    await chooseNorthwind(page);
    await composer(page).fill("Shipping notes are ready.");
    await sendButton(page).click();
    await page.waitForSelector(".collab-pending >> text=The outcome is not confirmed. Retry uses the same request identity.");
    await page.click(".collab-pending >> text=Retry same request");
    await page.waitForFunction(() => !document.querySelector(".collab-pending"));
    const keys = sends(home).map((params) => params.idempotencyKey);
    expect(keys).toHaveLength(2);
    expect(keys[1]).toBe(keys[0]);
    expect(await page.locator(".collab-message >> text=Shipping notes are ready.").count()).toBe(1);
  });

  it("asks to authorize the account, opens Mobile pairing and keeps the draft for the same identity", async () => {
    const { page } = await suite.openLegacy(collaboration({ refuse: [{ method: "workspace.collaboration.list", code: "AUTH_REQUIRED", from: 2 }] }));
    await openCollaboration(page);
    await chooseNorthwind(page);
    await composer(page).fill("Half-written thought");
    await page.click(".collab-side >> text=Reload");
    await page.waitForSelector("[role=alert] >> text=Sign in to Tavo or renew the expired authorization.");
    expect(await page.locator(".collab-message").count()).toBe(0);
    await page.click("text=Authorize account");
    await page.waitForSelector(".settings-nav-item[data-section=mobile][aria-current=page]");
    expect(await page.locator(".collab-overlay").count()).toBe(0);
    await page.keyboard.press("Escape");
    await page.click("text=Open collaboration Workspace →");
    await chooseNorthwind(page);
    expect(await composer(page).inputValue()).toBe("Half-written thought");
  });

  it("asks before leaving with an unconfirmed send", async () => {
    const { page } = await suite.openLegacy({ methods: { [SEND]: { noAnswer: true } } });
    await openCollaboration(page);
    await chooseNorthwind(page);
    await composer(page).fill("Is anyone there?");
    await sendButton(page).click();
    await page.waitForSelector(".collab-pending");
    await page.click("text=Back to local Workspace");
    await page.waitForSelector("[role=dialog] >> text=Some sends or channel requests are unconfirmed. Leaving clears local retry identities; it does not undo content the server may have received.");
    await page.click("text=Stay and check");
    expect(await page.locator(".collab-pending").count()).toBe(1);
    await page.click("text=Back to local Workspace");
    await page.click("text=Leave anyway");
    await page.waitForSelector(".legacy-window:not([hidden])");
    expect(await page.locator(".collab-overlay").count()).toBe(0);
  });

  it("opens the roster with focus in its search and gives focus back on Escape", async () => {
    const { page } = await suite.openLegacy();
    await openCollaboration(page);
    await chooseNorthwind(page);
    expect(await page.locator("[aria-label='Add channel']").count()).toBe(1);
    await page.waitForSelector(".collab-header button:has-text('Members · 4+')");
    await page.click(".collab-header button:has-text('Members')");
    await page.waitForSelector("[role=dialog] >> text=Workspace members");
    expect(await focusedName(page)).toBe("Search loaded members");
    // Namesakes are told apart by the end of their ids.
    await page.waitForSelector("[role=dialog] >> text=Sam Lee · a1b2c3d4");
    await page.keyboard.press("Escape");
    expect(await page.locator("[role=dialog]").count()).toBe(0);
    expect(await focusedName(page)).toContain("Members");
  });

  it("mentions a member chosen from the roster", async () => {
    const { page, home } = await suite.openLegacy();
    await openCollaboration(page);
    await chooseNorthwind(page);
    await composer(page).fill("Can you check the release notes?");
    await page.click("[aria-label='Choose mention targets from roster']");
    await page.click("[role=dialog] [aria-label='Mention Noah Park']");
    expect(await page.getAttribute("[role=dialog] [aria-label='Mention Noah Park']", "aria-pressed")).toBe("true");
    await page.keyboard.press("Escape");
    await page.waitForSelector(".collab-chip >> text=@Noah Park");
    await sendButton(page).click();
    await page.waitForSelector(".collab-message:not(.collab-pending) .collab-mention >> text=@Noah Park");
    const mentioned = home.frames().filter((frame) => frame.message?.method === "workspace.collaboration.send-with-mentions");
    expect(mentioned.map((frame) => (frame.message?.params as Record<string, unknown>).mentions)).toEqual([[{ kind: "human", principalId: "principal-noah-park-7e21c9aa" }]]);
    expect(await page.locator(".collab-chip").count()).toBe(0);
  });

  it("lets an owner create a channel and opens it", async () => {
    const { page } = await suite.openLegacy();
    await openCollaboration(page);
    await chooseNorthwind(page);
    await page.click("[aria-label='Add channel']");
    await page.fill("input[placeholder='Product development']", "Launch plan");
    await page.fill("input[placeholder='development']", "Launch plan");
    expect(await page.isDisabled("text=Create channel")).toBe(true);
    await page.fill("input[placeholder='development']", "launch-plan");
    await page.click("text=Create channel");
    await page.waitForFunction(() => document.querySelector(".collab-header h1")?.textContent === "# Launch plan");
    expect(await page.getAttribute(".collab-channel >> text=Launch plan", "aria-current")).toBe("page");
  });

  it("shows a member no way to add channels", async () => {
    const { page } = await suite.openLegacy(collaboration({ role: "MEMBER" }));
    await openCollaboration(page);
    await chooseNorthwind(page);
    expect(await page.locator("[aria-label='Add channel']").count()).toBe(0);
  });
});
