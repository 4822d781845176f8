// The pieces around the composer that are already in place in the older
// interface: a colleague's schedules in its details drawer, against the fake
// `tavo serve`.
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

async function openMiraDetails(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-contacts .legacy-contact", { timeout: READY_MS });
  await page.locator('.legacy-contact[data-agent-ref="global:mira"] .legacy-contact-open').click();
  await page.getByRole("button", { name: "View details for Mira" }).click();
  await page.waitForSelector(".agent-drawer .colleague-schedules");
}

const jobNames = (page: Page) => page.locator(".colleague-schedules .colleague-job strong").allTextContents();

describe.skipIf(!fakeEngineExe)("a colleague's schedules in the older interface", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("pauses, edits and deletes only the colleague's own jobs", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { colleagueJobs: true } });
    await openMiraDetails(page);
    page.setDefaultTimeout(5000);
    await page.waitForSelector('.colleague-job [aria-label="Enable Design review"]');
    expect(await jobNames(page)).toEqual(["Design review", "Token audit"]);
    expect(await page.textContent(".colleague-schedules header small")).toBe("This colleague · 2");
    const review = page.locator('[data-job-id="mira-review"]');
    expect(await review.textContent()).toContain("0 10 * * 1 · Asia/Taipei");
    expect(await page.locator('[data-job-id="mira-tokens"]').textContent()).toContain("No next run");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-colleague-schedules-en.png` });

    await review.getByRole("button", { name: "Pause" }).click();
    await review.getByRole("button", { name: "Resume" }).waitFor();
    expect(paramsOf(home, "automation.toggle")).toEqual([{ id: "mira-review", enabled: false, ownerBotId: "global:mira" }]);

    await review.getByRole("button", { name: "Edit" }).click();
    await review.getByLabel("Schedule").fill("0 11 * * 1");
    await review.getByRole("button", { name: "Save" }).click();
    await review.getByRole("button", { name: "Edit" }).waitFor();
    expect(paramsOf(home, "automation.validate")).toEqual([{ schedule: "0 11 * * 1", tz: "Asia/Taipei", id: "mira-review" }]);
    expect(paramsOf(home, "automation.update")[0]).toMatchObject({ id: "mira-review", schedule: "0 11 * * 1", mode: "print", ownerBotId: "global:mira" });
    expect(await review.textContent()).toContain("0 11 * * 1 · Asia/Taipei");

    const asked = new Promise<string>((resolve) => page.once("dialog", (dialog) => void dialog.accept().then(() => resolve(dialog.message()))));
    await page.locator('[data-job-id="mira-tokens"]').getByRole("button", { name: "Delete" }).click();
    expect(await asked).toBe("Delete schedule “Token audit”?");
    await page.locator('[data-job-id="mira-tokens"]').waitFor({ state: "detached" });
    expect(paramsOf(home, "automation.delete")).toEqual([{ id: "mira-tokens", ownerBotId: "global:mira" }]);
    expect(await jobNames(page)).toEqual(["Design review"]);
  });

  it("asks for an engine update when the engine cannot bind schedules to colleagues", async () => {
    const { page } = await suite.openLegacy({
      legacy: { colleagueJobs: true, capabilities: { features: { withhold: ["automations.colleague-owner.v1"] } } },
    });
    await openMiraDetails(page);
    expect(await page.textContent(".colleague-schedules p")).toBe("Update the Tavo engine to manage colleague schedules.");
  });
});
