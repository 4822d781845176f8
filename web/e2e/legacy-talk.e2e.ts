// Talking in a conversation of the older interface against the fake
// `tavo serve`: streamed turns, steering and queueing while a turn runs,
// retries that keep their command id, approvals answered once, cards that
// expire, questions cancelled, and what a turn in another Space reports.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";

const READY_MS = 20_000;
const SHOTS = process.env.TAVO_SCREENSHOTS ?? "";

const paramsOf = (home: LegacyEngineHome, method: string) =>
  home
    .frames()
    .filter((frame) => frame.message?.method === method)
    .map((frame) => frame.message?.params as Record<string, unknown>);

// Opens the main assistant's latest conversation.
async function openConversation(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-contacts .legacy-contact", { timeout: READY_MS });
  await page.locator('.legacy-contact[data-agent-ref="main"] .legacy-contact-open').click();
  await page.waitForSelector(".talk-composer-box", { timeout: READY_MS });
}

async function say(page: Page, text: string) {
  await page.fill(".talk-composer-box", text);
  await page.press(".talk-composer-box", "Enter");
}

const lastReply = (page: Page) => page.locator(".legacy-transcript-item[data-kind=text]").last();
const textItems = (page: Page) => page.locator(".legacy-transcript-item[data-kind=text]");

describe.skipIf(!fakeEngineExe)("talking in the older interface", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("shows the message at once and streams the reply into one text item", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { turn: { intervalMs: 150 } } });
    await openConversation(page);
    const before = await textItems(page).count();
    await say(page, "Plan the launch");
    await page.waitForSelector(".legacy-transcript-item[data-kind=user] >> text=Plan the launch");
    await page.waitForSelector(".legacy-busy");
    await page.waitForSelector(".talk-composer-stop");
    await expect.poll(() => lastReply(page).textContent(), { timeout: READY_MS }).toContain("Hello from the engine.");
    await page.waitForSelector(".legacy-busy", { state: "detached" });
    expect(await textItems(page).count()).toBe(before + 1);
    expect(paramsOf(home, "session.submit")).toHaveLength(1);
    expect(await page.inputValue(".talk-composer-box")).toBe("");
  });

  it("steers a running turn with a text-only message when the engine is busy, and Stop interrupts it", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { turn: { hold: true } } });
    await openConversation(page);
    await say(page, "Start the audit");
    await page.waitForSelector(".talk-composer-stop");
    await say(page, "Also check the footer");
    await expect.poll(() => paramsOf(home, "session.steer").length, { timeout: READY_MS }).toBe(1);
    expect(paramsOf(home, "session.steer")[0]).toMatchObject({ text: "Also check the footer", expectedTurnId: expect.any(String) });
    await page.waitForSelector(".legacy-transcript-item[data-kind=user] >> text=Also check the footer");
    expect(await page.locator(".talk-queue-item").count()).toBe(0);
    await page.click(".talk-composer-stop");
    await page.waitForSelector(".talk-composer-send", { timeout: READY_MS });
    expect(paramsOf(home, "session.interrupt")).toHaveLength(1);
  });

  it("queues a follow-up on an engine that cannot steer and sends it after the turn ends", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { capabilities: { methods: { withhold: ["session.steer"] } }, turn: { intervalMs: 500 } } });
    await openConversation(page);
    await say(page, "Draft the note");
    await page.waitForSelector(".talk-composer-stop");
    await say(page, "Then shorten it");
    await page.waitForSelector(".talk-queue-item >> text=Then shorten it");
    // Retry waits while the turn runs; cancel does not.
    expect(await page.getByRole("button", { name: "Retry this queued message" }).count()).toBe(0);
    expect(await page.getByRole("button", { name: "Cancel this queued message" }).count()).toBe(1);
    // Refused as busy once, then held until the turn ends.
    expect(paramsOf(home, "session.submit")).toHaveLength(2);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-talk-queue-en.png` });
    await expect.poll(() => paramsOf(home, "session.submit").length, { timeout: READY_MS }).toBe(3);
    expect(paramsOf(home, "session.submit")[2]).toMatchObject({ text: "Then shorten it" });
    await page.waitForSelector(".talk-queue-item", { state: "detached" });
  });

  it("cancels a recorded follow-up before it runs", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { capabilities: { methods: { withhold: ["session.steer"] } }, turn: { hold: true } } });
    await openConversation(page);
    await say(page, "Draft the note");
    await page.waitForSelector(".talk-composer-stop");
    await say(page, "Then shorten it");
    await page.getByRole("button", { name: "Cancel this queued message" }).click();
    await page.waitForSelector(".legacy-notice >> text=Canceled the queued follow-up before it ran.");
    expect(await page.locator(".legacy-transcript-item[data-kind=user]", { hasText: "Then shorten it" }).count()).toBe(0);
    expect(await page.locator(".talk-queue-item").count()).toBe(0);
    expect(paramsOf(home, "session.submit")).toHaveLength(2);
  });

  it("queues a message whose send lost the socket, and retries it with the same command id", async () => {
    const legacy = { capabilities: { features: { add: ["sessions.command-idempotency.v1", "sessions.command-idempotency.durable.v2"] } } };
    const { page, home } = await suite.openLegacy({ methods: { "session.submit": { close: true, times: 1 } }, legacy });
    await openConversation(page);
    const title = await page.locator(".legacy-conversation[aria-current] .legacy-conversation-title").textContent();
    await say(page, "Publish the summary");
    // The lost connection shows the boot screen; the queued message waits for the next one.
    await page.waitForSelector("text=lost connection to tavo serve", { timeout: READY_MS });
    // The engine that starts next keeps its socket.
    home.writeScenario({ legacy });
    await page.click(".legacy-boot-card[data-intent=assistant] button");
    await page.locator(".legacy-conversation", { hasText: title ?? "" }).locator(".legacy-conversation-open").click({ timeout: READY_MS });
    await page.waitForSelector(".talk-queue-item >> text=Publish the summary", { timeout: READY_MS });
    await page.getByRole("button", { name: "Retry this queued message" }).click();
    await expect.poll(() => paramsOf(home, "session.submit").length, { timeout: READY_MS }).toBe(2);
    const [first, second] = paramsOf(home, "session.submit");
    expect(typeof first?.commandId).toBe("string");
    expect(second?.commandId).toBe(first?.commandId);
    await expect.poll(() => lastReply(page).textContent(), { timeout: READY_MS }).toContain("Hello from the engine.");
    expect(await page.locator(".talk-queue-item").count()).toBe(0);
  });
});
