// The scheduled-task board against the fake `tavo serve`: loading and
// refreshing it, the company Space and older engines, the run history's
// unseen count, and a run's replay continued as a conversation.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";

const READY_MS = 20_000;
const SHOTS = process.env.TAVO_SCREENSHOTS ?? "";

const calls = (home: LegacyEngineHome, method: string) => home.frames().filter((frame) => frame.message?.method === method).length;
const zone = (page: Page) => page.getAttribute(".legacy-window", "data-zone");

async function openBoard(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
  await page.keyboard.press("Control+3");
  await page.waitForSelector(".automation-row", { timeout: READY_MS });
}

const navItem = (page: Page, view: string) => page.locator(`.automation-nav-item[data-view=${view}]`);

describe.skipIf(!fakeEngineExe)("the scheduled-task board", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("shows the views with their counts, the health, the rows and a schedule's details", async () => {
    const { page } = await suite.openLegacy();
    await openBoard(page);
    expect(await page.locator(".automation-nav-item .automation-nav-count").allTextContents()).toEqual(["11", "5", "1", "5"]);
    expect(await page.textContent(".automation-scheduler")).toContain("Scheduler is healthy");
    expect(await page.textContent(".automation-metrics")).toMatch(/Total schedules11Needs attention5Up next/);
    const digest = page.locator(".automation-row[data-job=morning-digest]");
    expect(await digest.getAttribute("aria-label")).toBe("Morning digest，On schedule");
    expect(await digest.textContent()).toContain("Daily 08:00");
    expect(await page.locator(".automation-row[data-job=invoice-check]").textContent()).toContain("0 7 1 * *");
    expect(await page.locator(".automation-row[data-job=site-sync]").textContent()).toContain("Every 90 minutes");

    await page.fill(".automation-toolbar input", "harbor");
    expect(await page.locator(".automation-row").count()).toBe(1);
    await page.locator(".automation-row[data-job=invoice-check]").click();
    const facts = await page.textContent(".automation-facts");
    expect(facts).toContain("Finance inbox · Delivery stopped; check target or authorization");
    expect(await page.textContent(".automation-alert-error")).toContain("Connection refused by ledger.example:5432");
    await page.click("text=Back to schedules");
    await page.fill(".automation-toolbar input", "");
    await page.locator(".automation-row[data-job=standup-notes]").click();
    expect(await page.textContent(".automation-facts")).toContain("Webhook (address hidden) · Retrying (2)");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-automations-detail.png` });
  });

  it("loads again after 30 seconds and when the window gains focus", async () => {
    const { page, home } = await suite.openLegacy({}, { fakeClock: true });
    await page.clock.resume();
    await openBoard(page);
    const before = calls(home, "automation.list");
    await page.clock.fastForward(30_000);
    await expect.poll(() => calls(home, "automation.list")).toBe(before + 1);
    await page.evaluate(() => window.dispatchEvent(new Event("focus")));
    await expect.poll(() => calls(home, "automation.list")).toBe(before + 2);
  });

  it("counts new runs on the settings navigation until the run history is viewed", async () => {
    const { page } = await suite.openLegacy();
    await openBoard(page);
    expect(await page.textContent(".settings-nav-item[data-section=automations] .legacy-rail-count")).toBe("5");
    expect(await page.evaluate(() => localStorage.getItem("tavo.autoSeen"))).toBeNull();
    await navItem(page, "runs").click();
    await page.waitForSelector(".settings-nav-item[data-section=automations] .legacy-rail-count", { state: "detached" });
    expect(Date.parse((await page.evaluate(() => localStorage.getItem("tavo.autoSeen")))!)).toBeGreaterThan(0);
    const failed = page.locator(".automation-run", { hasText: "Monthly invoice check" });
    expect(await failed.getAttribute("data-attention")).toBe("true");
    expect(await page.locator(".automation-run", { hasText: "Morning digest" }).textContent()).toContain("NEW");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-automations-runs.png` });
  });

  it.each([
    ["Morning digest", "chat"],
    ["Monthly invoice check", "projects"],
  ])("replays the run of %s read-only and forks it into %s", async (name, expectedZone) => {
    const { page, home } = await suite.openLegacy();
    await openBoard(page);
    await navItem(page, "runs").click();
    await page.locator(".automation-run", { hasText: name }).getByRole("button", { name: "View run" }).click();
    await page.waitForSelector(".automation-replay");
    expect(await zone(page)).toBe("auto");
    expect(await page.textContent(".automation-replay-head")).toContain("read-only · scheduled run");
    expect(await page.textContent(".automation-replay")).not.toContain("system-reminder");
    await page.click("text=⑂ continue as a manual session");
    await expect.poll(() => zone(page)).toBe(expectedZone);
    expect(calls(home, "session.fork")).toBe(1);
    await page.waitForSelector(".legacy-transcript .legacy-reply");
  });

  it("shows the company Space's notice and asks the engine nothing there", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { organization: true } });
    await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
    await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
    await page.click(".legacy-space-trigger");
    await page.getByRole("menuitemradio", { name: /Northwind Research/ }).click();
    await expect.poll(() => page.textContent(".legacy-space-trigger")).toContain("Northwind Research");
    await page.waitForSelector(".legacy-shield", { state: "detached" });
    const before = calls(home, "automation.list");
    await page.keyboard.press("Control+3");
    await page.waitForSelector("text=Company Spaces do not expose machine-global automations or deliverables yet.");
    await page.evaluate(() => window.dispatchEvent(new Event("focus")));
    expect(calls(home, "automation.list")).toBe(before);
  });

  it("lays out a long list as it scrolls near its end", async () => {
    const jobs = Array.from({ length: 120 }, (_, index) => ({ id: `job-${index}`, name: `Schedule ${index}`, scheduleSpec: "0 9 * * *", enabled: true }));
    const { page } = await suite.openLegacy({ methods: { "automation.list": { result: { jobs, sessions: [] } } } });
    await openBoard(page);
    expect(await page.locator(".automation-row").count()).toBe(50);
    await page.locator(".automation-row").last().scrollIntoViewIfNeeded();
    await expect.poll(() => page.locator(".automation-row").count()).toBe(100);
    await page.locator(".automation-row").last().scrollIntoViewIfNeeded();
    await expect.poll(() => page.locator(".automation-row").count()).toBe(120);
    expect(await page.locator(".automation-more").count()).toBe(0);
  });

  it("asks for a newer engine when it does not know scheduled runs", async () => {
    const { page } = await suite.openLegacy({ legacy: { capabilities: { methods: { withhold: ["automation.list"] } } } });
    await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
    await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
    await page.keyboard.press("Control+3");
    await page.waitForSelector("text=server too old for scheduled run history — update tavo and restart serve");
  });
});
