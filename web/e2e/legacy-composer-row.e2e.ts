// The conversation's composer in the older interface against the fake
// `tavo serve`: a model chosen during a turn waits for its end, and the
// completions after "/" and "@".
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

async function openConversation(page: Page, agentRef: string) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-contacts .legacy-contact", { timeout: READY_MS });
  await page.locator(`.legacy-contact[data-agent-ref="${agentRef}"] .legacy-contact-open`).click();
  await page.waitForSelector(".talk-composer-box", { timeout: READY_MS });
}

// Starts a turn that runs until Stop, then picks another model from the runtime menu.
async function chooseModelDuringTurn(page: Page): Promise<string> {
  await page.fill(".talk-composer-box", "Start the audit");
  await page.press(".talk-composer-box", "Enter");
  await page.waitForSelector(".talk-composer-stop", { timeout: READY_MS });
  await page.click(".runtime-pill");
  const other = page.locator(".runtime-row[data-model]:not([disabled])", { hasNotText: "✓" }).first();
  await other.waitFor({ timeout: READY_MS });
  const model = (await other.getAttribute("data-model")) ?? "";
  await other.click();
  await expect.poll(() => page.textContent(".runtime-pill")).toContain("Next turn");
  return model;
}

describe.skipIf(!fakeEngineExe)("the conversation's composer in the older interface", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("keeps a model chosen during a turn as \"Next turn\" and sets it once when the turn ends", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { turn: { hold: true } } });
    await openConversation(page, "main");
    const model = await chooseModelDuringTurn(page);
    expect(paramsOf(home, "session.set-model")).toHaveLength(0);
    await page.click(".talk-composer-stop");
    await expect.poll(() => paramsOf(home, "session.set-model"), { timeout: READY_MS }).toEqual([expect.objectContaining({ model })]);
    await expect.poll(() => page.textContent(".runtime-pill")).not.toContain("Next turn");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-composer-row-runtime.png` });
  });

  it("keeps the choice staged when the engine answers busy every time", async () => {
    const { page, home } = await suite.openLegacy({ methods: { "session.set-model": { error: { code: -32002, message: "busy" }, times: 100 } }, legacy: { turn: { hold: true } } });
    await openConversation(page, "main");
    await chooseModelDuringTurn(page);
    await page.click(".talk-composer-stop");
    await expect.poll(() => paramsOf(home, "session.set-model").length, { timeout: READY_MS }).toBe(5);
    expect(await page.textContent(".runtime-pill")).toContain("Next turn");
  });

  it("completes skills after \"/\" and asks for files after \"@\"", async () => {
    const { page, home } = await suite.openLegacy({});
    await openConversation(page, "main");
    await page.locator(".talk-composer-box").pressSequentially("/re");
    await page.waitForSelector(".mention-picker[data-mode=skill] [role=option]", { timeout: READY_MS });
    expect(await page.locator(".mention-picker [role=option]").count()).toBeLessThanOrEqual(8);
    await page.fill(".talk-composer-box", "");
    await page.locator(".talk-composer-box").pressSequentially("Look at @src/ma");
    await expect.poll(() => paramsOf(home, "files.search").at(-1), { timeout: READY_MS }).toMatchObject({ query: "src/ma", limit: 8 });
    expect(paramsOf(home, "files.search").filter((params) => params.limit === 8)).toHaveLength(1);
  });
});
