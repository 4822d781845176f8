// A deck a turn writes opens in its conversation's dock with the
// presentation workbench, against the fake `tavo serve`.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const READY_MS = 20_000;
const NATIVE = { ensure_extension_window_width: { answer: true } };

async function openChat(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
  await page.locator('.legacy-contact[data-agent-ref="main"] .legacy-contact-open').click({ timeout: READY_MS });
  await page.waitForSelector(".talk-composer-box", { timeout: READY_MS });
}

describe.skipIf(!fakeEngineExe)("a turn's deck in the dock", () => {
  const suite = engineSuite();

  // Unannounced, the window finds the deck the turn made; announced, the engine names it.
  it.each([false, true])("opens the deck with its workbench (announced: %s)", async (announce) => {
    const { page } = await suite.openLegacy({ legacy: { office: { turnCreates: { title: "Quarterly review", announce } } } }, { extraScript: NATIVE });
    await openChat(page);
    await page.fill(".talk-composer-box", "Make me slides for the review");
    await page.press(".talk-composer-box", "Enter");
    await expect.poll(() => page.locator(".dock-tab[data-active] [role=tab]").textContent(), { timeout: READY_MS }).toBe("Quarterly review");
    await page.waitForSelector(".extension-dock .presentation-workbench", { timeout: READY_MS });
    expect(await page.locator(".extension-dock .presentation-deck-title").textContent()).toBe("Quarterly review");
    // Loading the deck for the tab keeps to that one tab.
    expect(await page.locator(".dock-tab").count()).toBe(1);
  });

  // The browser tab keeps the revision it was opened on, even after a newer version is saved.
  it("opens the exact revision in a sandboxed browser tab beside the deck", async () => {
    const { page } = await suite.openLegacy({ legacy: { office: { turnCreates: { title: "Quarterly review" } } } }, { extraScript: NATIVE });
    await openChat(page);
    await page.fill(".talk-composer-box", "Make me slides for the review");
    await page.press(".talk-composer-box", "Enter");
    await page.waitForSelector(".extension-dock .presentation-workbench[data-layout=ok]", { timeout: READY_MS });
    await expect.poll(() => page.locator(".legacy-conversation-pane").textContent(), { timeout: READY_MS }).toContain("Desktop loaded the exact revision. The presentation is now open on the right.");
    await page.getByRole("button", { name: "Open Browser tab", exact: true }).click();
    await expect.poll(() => page.locator(".dock-tab[data-active] [role=tab]").textContent(), { timeout: READY_MS }).toBe("Quarterly review · Browser");
    const frame = page.locator(".extension-dock .embedded-browser-frame");
    await frame.waitFor({ timeout: READY_MS });
    expect(await frame.getAttribute("sandbox")).toBe("allow-scripts allow-modals allow-downloads");
    expect(await frame.getAttribute("srcdoc")).toContain('class="slide');
    const address = page.locator(".embedded-browser-address");
    const first = await address.textContent();
    expect(first).toMatch(/^tavo:\/\/presentation\/[^/]{1,8}\/[^/]{1,8}$/);

    await page.getByRole("tab", { name: "Quarterly review", exact: true }).click();
    await page.getByLabel("Deck title").fill("Quarterly review v2");
    await page.waitForSelector(".extension-dock .presentation-workbench[data-dirty=true][data-layout=ok]", { timeout: READY_MS });
    await page.getByRole("button", { name: "Save version", exact: true }).click();
    await page.waitForSelector(".extension-dock .presentation-workbench[data-dirty=false]", { timeout: READY_MS });

    await page.getByRole("tab", { name: "Quarterly review · Browser", exact: true }).click();
    await address.waitFor({ timeout: READY_MS });
    expect(await address.textContent()).toBe(first);
  });

  it("asks before leaving the conversation while the docked deck has unsaved slides", async () => {
    const { page } = await suite.openLegacy({ legacy: { office: { turnCreates: { title: "Quarterly review" } } } }, { extraScript: NATIVE });
    await openChat(page);
    await page.fill(".talk-composer-box", "Make me slides for the review");
    await page.press(".talk-composer-box", "Enter");
    await page.waitForSelector(".extension-dock .presentation-workbench", { timeout: READY_MS });
    await page.getByLabel("Deck title").fill("Changed");
    await page.waitForSelector(".presentation-workbench[data-dirty=true]");
    const answers = ["dismiss", "accept"];
    const asked: string[] = [];
    page.on("dialog", (dialog) => {
      asked.push(dialog.message());
      void (answers.shift() === "accept" ? dialog.accept() : dialog.dismiss());
    });
    const other = page.locator(".legacy-conversation", { hasText: "Pick the landing page" }).locator(".legacy-conversation-open");
    const selected = () => page.locator(".legacy-conversation[aria-current=true]").textContent();
    const before = await selected();
    await other.click();
    expect(await selected()).toBe(before);
    await other.click();
    await expect.poll(selected).toContain("Pick the landing page");
    expect(asked).toEqual(["The current presentation has unsaved changes. Discard them and leave?", "The current presentation has unsaved changes. Discard them and leave?"]);
  });
});
