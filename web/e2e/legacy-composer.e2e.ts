// The pieces around the composer that are already in place in the older
// interface: a colleague's schedules in its details drawer and the work
// starter of the empty chat place, against the fake `tavo serve`.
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

describe.skipIf(!fakeEngineExe)("the work starter in the older interface", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  const emitDrop = (page: Page, event: string, paths: string[]) =>
    page.evaluate(([name, dropped]) => globalThis.__TAVO_NATIVE_MOCK__!.emit(name as string, { paths: dropped, position: { x: 10, y: 10 } }), [event, paths] as const);

  it("takes dropped material and starts a job with the assistant", async () => {
    const { page, home } = await suite.openLegacy();
    await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
    await page.waitForSelector(".work-starter", { timeout: READY_MS });
    page.setDefaultTimeout(5000);
    expect(await page.textContent(".work-starter h1")).toBe("What can Tavo help you get done?");

    await emitDrop(page, "tavo://drag-enter", ["/home/tavo/notes.md"]);
    await page.getByText("Add these materials to the task").waitFor();
    await emitDrop(page, "tavo://drag-drop", ["/home/tavo/notes.md", "/home/tavo/SHOT.PNG"]);
    await page.locator(".attachment-chip").nth(1).waitFor();
    expect(await page.locator(".attachment-chip").evaluateAll((chips) => chips.map((chip) => [chip.getAttribute("data-kind"), chip.textContent]))).toEqual([
      ["file", "📄notes.md×"],
      ["image", "🖼SHOT.PNG×"],
    ]);
    expect(await page.getByText("Drop files or a folder here").count()).toBe(1);
    await page.getByRole("button", { name: "Remove notes.md" }).click();
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-work-starter-en.png` });

    await page.getByLabel("Describe the result you want Tavo to complete").fill("sort the screenshots");
    await page.keyboard.press("Control+Enter");
    await page.waitForSelector(".work-starter", { state: "detached" });
    expect(paramsOf(home, "session.create")).toEqual([expect.objectContaining({ cwd: expect.stringMatching(/\/\.tavo\/workspace$/) })]);
    await expect.poll(() => paramsOf(home, "session.submit").length).toBe(1);
    const [submitted] = paramsOf(home, "session.submit");
    expect(submitted).toMatchObject({ attachments: [{ kind: "image", path: "/home/tavo/SHOT.PNG" }] });
    expect(String(submitted!.text)).toMatch(/^Help me complete this job: sort the screenshots\n\nFirst restate/);
  });
});
