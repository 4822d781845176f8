// The team tool as the dock's "Agent collaboration" view beside a
// conversation of the older interface, against the fake `tavo serve`.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";

const READY_MS = 20_000;
const NATIVE = { ensure_extension_window_width: { answer: true } };

const paramsOf = (home: LegacyEngineHome, method: string) =>
  home
    .frames()
    .filter((frame) => frame.message?.method === method)
    .map((frame) => frame.message?.params as Record<string, unknown>);

async function openChat(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
  await page.locator('.legacy-contact[data-agent-ref="main"] .legacy-contact-open').click({ timeout: READY_MS });
  await page.waitForSelector(".talk-composer-box", { timeout: READY_MS });
}

describe.skipIf(!fakeEngineExe)("the dock's agent collaboration view", () => {
  const suite = engineSuite();

  it("opens from Add view with the conversation's team and starts a member for it", async () => {
    const { page, home } = await suite.openLegacy({}, { extraScript: NATIVE });
    await openChat(page);
    await page.click(".dock-launcher-anchor > button");
    await page.click("[role=menuitem] >> text=Agent collaboration");
    await page.waitForSelector(".extension-dock .team-surface", { timeout: READY_MS });
    await expect.poll(() => paramsOf(home, "session.agents.list").length, { timeout: READY_MS }).toBeGreaterThan(0);
    const owner = paramsOf(home, "session.agents.list")[0]?.sessionId;
    expect(owner).toEqual(expect.any(String));

    await page.click(".extension-dock >> text=+ Add Agent");
    await page.fill(".extension-dock textarea[name=assignment]", "Summarise the thread");
    await page.click(".extension-dock >> text=Start Agent");
    await expect.poll(() => paramsOf(home, "session.agents.spawn").length, { timeout: READY_MS }).toBe(1);
    expect(paramsOf(home, "session.agents.spawn")[0]).toMatchObject({ sessionId: owner, message: "Summarise the thread", commandId: expect.any(String) });
    await page.waitForSelector(".extension-dock .team-direct", { timeout: READY_MS });
  });
});
