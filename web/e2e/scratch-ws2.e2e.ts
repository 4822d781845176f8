import { describe, it } from "vitest";
import type { Page } from "playwright-core";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const CAPS = ["workspace.v1","workspace.i18n.v1","workspace.message-timing.v1","workspace.assistant-preview.v1","workspace.agents.archive.v1","workspace.colleague-schedules.v1","workspace.local-channels.v1","workspace.runtime-form.v1","workspace.runtime-permissions.v1","workspace.extensions.v1","workspace.extensions.manager.v1","workspace.extensions.owner-review.v1"];
const row = (page: Page, name: string) => page.locator(".roster-row").filter({ has: page.locator(".roster-row-name", { hasText: name }) });
const shot = (page: Page, name: string) => page.screenshot({ path: `/tmp/ws2shots/${name}.png` });

describe.skipIf(!fakeEngineExe)("scratch", () => {
  const suite = engineSuite();
  it("explores", async () => {
    const { page } = await suite.connect({ capabilities: CAPS });
    page.setDefaultTimeout(8000);
    await row(page, "Mira").waitFor();
    await shot(page, "01-main");
    await page.locator(".roster-needs").click();
    await page.waitForTimeout(800);
    await shot(page, "02-board");
    await row(page, "Jun").click({ button: "right" });
    await page.getByRole("menuitem", { name: "Delete Colleague", exact: true }).click();
    await page.waitForTimeout(1500);
    await shot(page, "03-after-delete");
    await page.getByRole("button", { name: "Open in conversation" }).click();
    await page.waitForTimeout(1500);
    await shot(page, "04-open-deleted");
  }, 60000);
});
