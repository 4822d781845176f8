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
const turnEnds = (home: LegacyEngineHome) => home.frames().filter((frame) => frame.message?.method === "event.turn_end").length;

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
});
