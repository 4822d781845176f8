// A long conversation in the older interface keeps only the rows near the
// view in the page, opens at its newest item and scrolls back to its first.
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const ITEMS = 600;

function history() {
  return Array.from({ length: ITEMS }, (_, index) =>
    index % 2 === 0 ? { role: "user", text: `Question ${index + 1}` } : { role: "assistant", text: `**Answer ${index + 1}**\n\n- one\n- two` },
  );
}

describe.skipIf(!fakeEngineExe)("a long transcript in the older interface", () => {
  const suite = engineSuite();

  it("opens at the newest item with a few rows in the page and scrolls back to the first", async () => {
    const { page } = await suite.openLegacy({ methods: { "session.resume": { result: { history: history() } } } });
    await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: 20_000 });
    await page.keyboard.press("Control+2");
    await page.locator(".legacy-conversation-open").first().click();
    await expect.poll(() => page.locator(".legacy-transcript-item").last().textContent()).toContain(`Answer ${ITEMS}`);
    const rendered = await page.locator(".legacy-transcript-item").count();
    expect(rendered).toBeLessThan(ITEMS / 4);

    const first = page.locator(".legacy-transcript-item").first();
    await expect
      .poll(
        async () => {
          await page.locator(".legacy-transcript-scroll").evaluate((area) => area.scrollBy(0, -2000));
          return first.evaluate((item) => item.querySelector(".legacy-user p")?.textContent ?? "");
        },
        { timeout: 15_000 },
      )
      .toBe("Question 1");
    expect(await page.locator(".legacy-transcript-item").count()).toBeLessThan(ITEMS / 4);
  });
});
