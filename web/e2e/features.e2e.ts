// The settings dialog's schedules, plugins and skills pages against the fake
// engine: a weekly schedule created and confirmed, a plugin change reviewed
// and confirmed, a tool-source review closed (and so cancelled), a skill
// version update. Screenshots are kept under test-results/.
import path from "node:path";
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { engineSuite, paramsOf, sent } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const SCREENSHOTS = path.resolve(import.meta.dirname, "../test-results");

const CAPABILITIES = [
  "workspace.v1",
  "workspace.i18n.v1",
  "workspace.message-timing.v1",
  "workspace.extensions.v1",
  "workspace.extensions.owner-review.v1",
];

async function openPage(page: Page, name: string, settings = "Settings") {
  await page.locator(".main-header").getByRole("button", { name: settings, exact: true }).click();
  const dialog = page.locator(".settings-dialog[role=dialog]");
  await dialog.locator(".settings-frame").waitFor();
  await page.locator(".settings-side nav").getByRole("button", { name }).click();
  return dialog;
}

describe.skipIf(!fakeEngineExe)("Schedules, plugins and skills", () => {
  const suite = engineSuite({ screenshots: SCREENSHOTS });

  const open = async (options: { locale?: string; colorScheme?: "light" | "dark" } = {}) => {
    const { page, home } = await suite.connect({ capabilities: CAPABILITIES }, options);
    await page.locator(".main-sidebar-name", { hasText: "Studio" }).waitFor();
    // A missing control fails its own step, well inside the test's time.
    page.setDefaultTimeout(8000);
    return { page, home };
  };

  it("creates a weekly schedule that needs a second confirmation, and keeps a schedule the picker cannot show", async () => {
    const { page, home } = await open();
    const dialog = await openPage(page, "Schedules");
    const seeded = dialog.getByRole("listitem").filter({ hasText: "Morning figures" });
    await seeded.getByText("0 9 * * 1-5").waitFor();
    await seeded.getByText("Created in chat").waitFor();
    await page.screenshot({ path: path.join(SCREENSHOTS, "settings-schedules-en-light.png") });

    // The seeded range of weekdays is kept as it is until switched to the picker.
    await seeded.getByRole("button", { name: "Edit schedule" }).click();
    let editor = page.getByRole("dialog", { name: "Edit schedule" });
    await editor.getByText("Existing schedule cannot be shown by the picker").waitFor();
    expect(await editor.getByRole("button", { name: "Save changes" }).isDisabled()).toBe(true);
    await editor.getByRole("button", { name: "Cancel" }).click();

    await dialog.getByRole("button", { name: "New schedule" }).click();
    editor = page.getByRole("dialog", { name: "New schedule" });
    await editor.getByLabel("Name").fill("Weekly review");
    await editor.getByLabel("Repeat").selectOption("weekly");
    await editor.getByLabel("Local time").fill("09:05");
    await editor.getByLabel("Mon").uncheck();
    await editor.getByLabel("Fri").check();
    await editor.getByLabel("Tue").check();
    await editor.getByLabel("IANA time zone").fill("America/New_York");
    await editor.getByLabel("Task").fill("Review the week's open tasks.");
    await editor.getByRole("button", { name: "Confirm creation and enable" }).click();
    await editor.getByText("This repeating task will run again and may use model quota. Confirm the schedule.").waitFor();
    expect(sent(home, "workspace.schedule.save")).toHaveLength(0);
    await page.screenshot({ path: path.join(SCREENSHOTS, "settings-schedule-editor-en-light.png") });
    await editor.getByRole("button", { name: "Confirm repeating schedule" }).click();
    await editor.waitFor({ state: "detached" });

    const save = paramsOf(sent(home, "workspace.schedule.save")[0]);
    expect(save).toMatchObject({
      approved: true,
      input: { name: "Weekly review", tz: "America/New_York", enabled: true, schedule: { kind: "cron", expr: "5 9 * * 2,5" } },
    });
    const created = dialog.getByRole("listitem").filter({ hasText: "Weekly review" });
    await created.getByText("5 9 * * 2,5").waitFor();
    await created.getByText("Created in settings").waitFor();

    await created.getByRole("button", { name: "Delete schedule" }).click();
    const confirm = page.getByRole("dialog", { name: "Delete schedule" });
    await confirm.getByRole("button", { name: "Delete schedule" }).click();
    await created.waitFor({ state: "detached" });
    expect(paramsOf(sent(home, "workspace.schedule.delete")[0])).toMatchObject({ approved: true, id: (save.input as { id: string }).id });
  });

  it("proposes a plugin change, confirms it, and cancels a closed source review", async () => {
    const { page, home } = await open({ colorScheme: "dark" });
    const dialog = await openPage(page, "Plugins & MCP");
    const files = dialog.locator(".extension-source").filter({ hasText: "Files" });
    await files.getByLabel("Enable in this workspace").check();
    await files.getByLabel("read", { exact: true }).check();
    await files.getByRole("button", { name: "Review change" }).click();

    const proposal = dialog.getByRole("group", { name: "Review plugin permissions" });
    await proposal.waitFor();
    expect(paramsOf(sent(home, "workspace.extensions.propose")[0])).toMatchObject({
      change: { target: "workspace", sourceId: "files", enabled: true, allowedTools: ["read"] },
    });
    // Nothing is granted until the user confirms.
    expect(sent(home, "workspace.extensions.approve")).toHaveLength(0);
    expect(await files.getByLabel("write", { exact: true }).isDisabled()).toBe(true);
    await page.screenshot({ path: path.join(SCREENSHOTS, "settings-plugins-en-dark.png") });
    await proposal.getByRole("button", { name: "Confirm change" }).click();
    await dialog.getByText("Permissions saved.").waitFor();
    expect(paramsOf(sent(home, "workspace.extensions.approve")[0])).toMatchObject({ approved: true });
    await files.getByText("Selected tools: 1").waitFor();

    const review = dialog.getByRole("region", { name: "Review MCP sources" });
    await review.getByRole("button", { name: "Review source" }).click();
    const detail = review.getByRole("group", { name: "Source review details" });
    await detail.getByText("/usr/local/bin/search-mcp").waitFor();
    // An open review locks the permissions.
    expect(await files.getByLabel("Enable in this workspace").isDisabled()).toBe(true);
    await detail.getByRole("button", { name: "Start & read tool catalog" }).click();
    await detail.getByRole("button", { name: "Approve this source" }).waitFor();
    await review.getByRole("button", { name: "Close review" }).click();
    await detail.waitFor({ state: "detached" });
    expect(sent(home, "workspace.extensions.review.cancel")).toHaveLength(1);
    // The half-done inspection was dropped: the source must be inspected again.
    await review.getByRole("button", { name: "Review source" }).click();
    await review.getByRole("button", { name: "Start & read tool catalog" }).waitFor();
    await review.getByRole("button", { name: "Close review" }).click();
    await page.locator(".settings-close").click();

    // A colleague gets only what the workspace allows, again through a confirmed proposal.
    await page.locator(".roster-row").filter({ hasText: "Mira" }).click();
    await page.keyboard.press("Control+i");
    await page.locator(".inspector summary", { hasText: "Advanced" }).click();
    const assigned = page.getByRole("region", { name: "Available plugin tools" }).locator(".extension-source");
    await assigned.getByLabel("Assign to this colleague").check();
    expect(await assigned.getByLabel("write", { exact: true }).isDisabled()).toBe(true);
    await assigned.getByLabel("read", { exact: true }).check();
    await assigned.getByRole("button", { name: "Review change" }).click();
    await page.getByRole("button", { name: "Confirm change" }).click();
    await page.getByText("Permissions saved.").waitFor();
    expect(paramsOf(sent(home, "workspace.extensions.propose")[1])).toMatchObject({
      change: { target: "agent", sourceId: "files", enabled: true, allowedTools: ["read"] },
    });
  });

  it("updates a pinned skill after review, in Chinese", async () => {
    const { page, home } = await open({ locale: "zh-CN" });
    const dialog = await openPage(page, "技能", "设置");
    const skill = dialog.getByRole("listitem").filter({ hasText: "release-notes" });
    await skill.waitFor();
    await page.screenshot({ path: path.join(SCREENSHOTS, "settings-skills-zh-light.png") });
    await skill.getByRole("button").filter({ hasNotText: /编辑/ }).last().click();
    const review = page.locator(".dialog[role=dialog]").last();
    await review.getByText("3f2a9c1d7e4b → 9b1e04c2d6f3", { exact: false }).waitFor();
    await review.locator(".dialog-actions .ui-button-primary").click();
    await review.waitFor({ state: "detached" });
    expect(paramsOf(sent(home, "workspace.features.update")[0])).toMatchObject({ kind: "skill", id: "release-notes", version: "9b1e04c2d6f3a785" });
  });
});
