// The talent market, hiring from a blueprint, a colleague's details drawer and
// its profile editor in the older interface, against the fake `tavo serve`.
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

async function openWindow(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-contacts .legacy-contact", { timeout: READY_MS });
}

async function openCustomHire(page: Page) {
  await page.click(".legacy-new-menu > button");
  await page.getByRole("menuitem", { name: /Set up a colleague manually/ }).click();
  await page.waitForSelector(".legacy-hire");
}

async function openMarket(page: Page) {
  await openCustomHire(page);
  await page.getByRole("button", { name: "Need inspiration? Browse role suggestions" }).click();
  await page.waitForSelector(".talent-market .talent-card", { timeout: READY_MS });
}

const department = (page: Page, id: string) => page.locator(`.talent-departments [data-department="${id}"]`);
const counts = (page: Page) => page.locator(".talent-count").allTextContents();
const cardNames = (page: Page) => page.locator(".talent-card strong").allTextContents();
const card = (page: Page, id: string) => page.locator(`.talent-card[data-blueprint-id="${id}"]`);
const LEDGER = "agency-agents/finance/bookkeeper-controller";

describe.skipIf(!fakeEngineExe)("the talent market and colleague profiles in the older interface", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("filters by department with counts over the whole catalogue and shows an empty search", async () => {
    const { page } = await suite.openLegacy();
    await openWindow(page);
    await openMarket(page);
    expect(await page.evaluate(() => document.activeElement?.matches(".talent-search input"))).toBe(true);
    expect(await department(page, "all").textContent()).toContain("All talent");
    expect(await page.textContent(".talent-roster h3")).toContain("308 candidates");
    const before = await counts(page);
    await department(page, "finance").click();
    expect(await page.textContent(".talent-roster h3")).toContain("15 candidates");
    expect((await cardNames(page)).slice(0, 3)).toEqual(["Ledger", "Forecast", "Voucher"]);
    await department(page, "engineering").click();
    expect(await page.textContent(".talent-roster h3")).toContain("65 candidates");
    await department(page, "all").click();
    await page.fill(".talent-search input", "qqqq zzzz");
    await page.waitForSelector(".talent-empty");
    expect(await page.textContent(".talent-empty")).toContain("No matching talent yet");
    expect(await counts(page)).toEqual(before);
    await page.locator(".talent-empty").getByRole("button", { name: "Custom hire" }).click();
    await page.waitForSelector(".talent-market", { state: "detached" });
    await page.waitForSelector(".legacy-hire");
  });

  it("hires from a dossier with the blueprint's provenance, then shows the role as hired", async () => {
    const { page, home } = await suite.openLegacy();
    await openWindow(page);
    await openMarket(page);
    await department(page, "finance").click();
    await card(page, LEDGER).click();
    await page.waitForSelector(".talent-dossier");
    expect(await page.textContent(".talent-dossier")).toContain("Hiring boundary");
    expect(await page.textContent(".talent-dossier")).toContain("Source & version");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-talent-dossier-en.png` });
    // Escape closes the dossier only and gives the focus back to the card.
    await page.keyboard.press("Escape");
    await page.waitForSelector(".talent-dossier", { state: "detached" });
    expect(await page.evaluate((id) => document.activeElement?.getAttribute("data-blueprint-id") === id, LEDGER)).toBe(true);
    await card(page, LEDGER).click();
    await page.getByRole("button", { name: "Hire & configure" }).click();
    await page.waitForSelector(".legacy-hire");
    expect(await page.textContent(".legacy-hire h2")).toBe("Onboard Ledger");
    expect(await page.inputValue(".legacy-hire [name=username]")).toBe("financial-controller");
    expect(await page.inputValue(".legacy-hire [name=brief]")).toContain("You are Ledger, the Bookkeeper & Controller.");
    expect(await page.getAttribute(".talent-market-backdrop", "aria-hidden")).toBe("true");
    // With the dialog above, Escape closes only the dialog.
    await page.keyboard.press("Escape");
    await page.waitForSelector(".legacy-hire", { state: "detached" });
    expect(await page.locator(".talent-dossier").count()).toBe(1);
    await page.getByRole("button", { name: "Hire & configure" }).click();
    await page.getByRole("button", { name: "Hire Agent" }).click();
    await page.waitForSelector(".talent-market", { state: "detached" });
    const sent = paramsOf(home, "agents.create")[0]!;
    expect(sent).toMatchObject({
      id: "financial-controller",
      profile: { displayName: "Ledger", title: "Bookkeeper & Controller", avatar: "/avatars/talent/ledger-v1.webp" },
      blueprint: { id: LEDGER, version: "1.0.0", license: "MIT", publisher: "Tavo · curated from Agency Agents" },
    });
    expect((sent.blueprint as Record<string, string>).sourceRevision).toMatch(/^[0-9a-f]{40}$/);
    await openMarket(page);
    await department(page, "finance").click();
    expect(await card(page, LEDGER).locator(".talent-card-footer").textContent()).toBe("Hired · View details");
    await card(page, LEDGER).click();
    expect(await page.getByRole("button", { name: "Already on your team" }).isDisabled()).toBe(true);
    await page.keyboard.press("Escape");
    await page.keyboard.press("Escape");
    await page.waitForSelector(".talent-market", { state: "detached" });
  });

  it("hides the market from an engine that cannot verify provenance", async () => {
    const { page } = await suite.openLegacy({ legacy: { capabilities: { features: { withhold: ["agent.blueprint-provenance.v1"] } } } });
    await openWindow(page);
    await openCustomHire(page);
    expect(await page.getByRole("button", { name: "Need inspiration? Browse role suggestions" }).count()).toBe(0);
  });

  it("opens a colleague's details from the header and holds the focus until it closes", async () => {
    const { page } = await suite.openLegacy();
    await openWindow(page);
    await page.locator('.legacy-contact[data-agent-ref="global:mira"] .legacy-contact-open').click();
    const person = page.getByRole("button", { name: "View details for Mira" });
    await person.click();
    await page.waitForSelector(".agent-drawer");
    expect(await page.textContent(".agent-drawer h2")).toBe("Mira");
    // Escape while an input method composes leaves the drawer open.
    await page.evaluate(() => document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", isComposing: true, bubbles: true })));
    expect(await page.locator(".agent-drawer").count()).toBe(1);
    await page.keyboard.press("Shift+Tab");
    expect(await page.evaluate(() => document.activeElement?.textContent)).toContain("Edit profile and preferences");
    await page.keyboard.press("Tab");
    expect(await page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("Close details and return to chat");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-agent-drawer-en.png` });
    await page.keyboard.press("Escape");
    await page.waitForSelector(".agent-drawer", { state: "detached" });
    expect(await page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("View details for Mira");
  });

  it("the editor saves and dismisses through the engine; a new colleague's chat history is disabled; a dismissed colleague points to the market", async () => {
    const { page, home } = await suite.openLegacy({
      methods: { "agents.update-profile": { error: { code: -32005, message: "The agent changed since it was loaded" }, times: 1 } },
    });
    await openWindow(page);
    await page.locator('.legacy-contact[data-agent-ref="global:mira"] .legacy-contact-more').click();
    await page.waitForSelector(".agent-drawer");
    expect(await page.getByRole("button", { name: /Chat history/ }).isDisabled()).toBe(false);
    await page.getByRole("button", { name: /Edit profile and preferences/ }).click();
    await page.waitForSelector(".profile-editor");
    await page.fill(".profile-editor [name=title]", "Design lead");
    const listsBefore = paramsOf(home, "agents.list").length;
    await page.getByRole("button", { name: "Save profile" }).click();
    await expect.poll(() => page.locator(".profile-editor [role=alert]").textContent()).toBe("The agent changed since it was loaded");
    await expect.poll(() => paramsOf(home, "agents.list").length).toBe(listsBefore + 1);
    expect(await page.inputValue(".profile-editor [name=title]")).toBe("Design lead");
    await page.getByRole("button", { name: "Save profile" }).click();
    await page.waitForSelector(".profile-editor", { state: "detached" });
    expect(paramsOf(home, "agents.update-profile").at(-1)).toMatchObject({
      ref: "global:mira",
      expectedRevision: 1,
      profile: { displayName: "Mira", title: "Design lead" },
      execution: { model: "gpt-5", reasoningEffort: "medium" },
    });

    await page.locator('.legacy-contact[data-agent-ref="global:mira"] .legacy-contact-more').click();
    await page.getByRole("button", { name: /Edit profile and preferences/ }).click();
    page.once("dialog", (dialog) => {
      expect(dialog.message().startsWith("Dismiss “Mira”?\n\n")).toBe(true);
      void dialog.accept();
    });
    await page.getByRole("button", { name: "Dismiss Agent" }).click();
    await page.waitForSelector(".profile-editor", { state: "detached" });
    expect(paramsOf(home, "agents.archive")).toEqual([expect.objectContaining({ ref: "global:mira", expectedRevision: 2 })]);
    await page.locator('.legacy-contact[data-agent-ref="global:mira"]').waitFor({ state: "detached" });
    await openCustomHire(page);
    await page.fill(".legacy-hire [name=username]", "fresh");
    await page.fill(".legacy-hire [name=displayName]", "Fresh");
    await page.getByRole("button", { name: "Hire Agent" }).click();
    await page.locator('.legacy-contact[data-agent-ref="global:fresh"] .legacy-contact-more').click();
    expect(await page.getByRole("button", { name: /Chat history/ }).isDisabled()).toBe(true);
    await page.keyboard.press("Escape");
    // The dismissed colleague's conversation keeps its history and points to the market.
    await page.locator('.legacy-contact[data-agent-ref="main"] .legacy-contact-open').click();
    await page.locator(".legacy-conversation", { hasText: "Pick the landing page layout" }).locator(".legacy-conversation-open").click();
    await page.getByRole("button", { name: "Open talent market" }).click();
    await page.waitForSelector(".talent-market .talent-card", { timeout: READY_MS });
    await page.keyboard.press("Escape");
    await page.waitForSelector(".talent-market", { state: "detached" });
  });

  it("shows the market and a dossier in Chinese", async () => {
    const { page } = await suite.openLegacy({}, { locale: "zh-CN" });
    await openWindow(page);
    await page.click(".legacy-new-menu > button");
    await page.getByRole("menuitem", { name: /手动设置同事/ }).click();
    await page.getByRole("button", { name: "需要灵感？浏览岗位建议" }).click();
    await page.waitForSelector(".talent-market .talent-card", { timeout: READY_MS });
    expect(await page.textContent(".talent-head h2")).toBe("人才中心");
    expect(await department(page, "finance").textContent()).toContain("财务");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-talent-zh.png` });
    await card(page, LEDGER).click();
    expect(await page.textContent(".talent-dossier h3")).toBe("账衡");
    expect(await page.textContent(".talent-dossier")).toContain("入职边界");
  });
});
