// Colleagues against the fake engine: hiring one and finding them in the
// roster, pins and folders that survive a reload, deleting with undo, a
// profile with an image avatar, switching the engine and pausing a schedule.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { engineSuite } from "./support/engineSuite";
import { openCoreSocket } from "./support/coreSocket";
import { fakeEngineExe, type EngineConnection } from "./support/fakeEngine";

const CAPABILITIES = [
  "workspace.v1",
  "workspace.i18n.v1",
  "workspace.message-timing.v1",
  "workspace.assistant-preview.v1",
  "workspace.agents.archive.v1",
  "workspace.colleague-schedules.v1",
  "workspace.local-channels.v1",
];

// A 1×1 transparent PNG.
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==", "base64");

const row = (page: Page, name: string) => page.locator(".roster-row").filter({ has: page.locator(".roster-row-name", { hasText: name }) });

async function menu(page: Page, name: string, item: string): Promise<void> {
  await row(page, name).click({ button: "right" });
  await page.getByRole("menuitem", { name: item, exact: true }).click();
}

async function approveProposal(connection: EngineConnection): Promise<void> {
  const core = await openCoreSocket(connection);
  try {
    const directory = await core.call("workspace.list");
    const view = await core.call("workspace.select", { workspaceId: directory.activeWorkspaceId, expectedRevision: directory.revision });
    const approval = (view.approvals as { id: string; kind?: string }[]).find((entry) => entry.kind === "agent_create")!;
    await core.call("workspace.approval.respond", {
      workspaceId: view.workspaceId,
      expectedGeneration: view.resourceGeneration,
      approvalId: approval.id,
      approved: true,
    });
  } finally {
    core.close();
  }
}

describe.skipIf(!fakeEngineExe)("Colleagues", () => {
  const suite = engineSuite();

  const open = async () => {
    const { page, engine } = await suite.connect({ capabilities: CAPABILITIES });
    page.setDefaultTimeout(8000);
    await row(page, "Mira").waitFor();
    return { page, connection: engine.connection };
  };

  it("hires a proposed colleague, who then appears in the roster and the directory", async () => {
    const { page, connection } = await open();
    const box = page.locator(".composer-input");
    await box.fill("hire:Ada Lovelace");
    await box.press("Enter");
    // The proposal waits for the user on the tasks board, beside Jun's question.
    await page.locator(".roster-needs .roster-badge", { hasText: "2" }).waitFor();
    await page.locator(".roster-needs").click();
    const proposal = page.locator(".tasks-card h4", { hasText: "Invite Ada Lovelace" });
    await proposal.waitFor();

    await approveProposal(connection);
    await row(page, "Ada Lovelace").waitFor();
    await proposal.waitFor({ state: "detached" });
    await page.getByRole("tab", { name: "Colleagues" }).click();
    await page.locator(".colleagues-person", { hasText: "Ada Lovelace" }).waitFor();
  });

  it("keeps pins and folders across a reload", async () => {
    const { page } = await open();
    await menu(page, "Mira", "Pin");
    await page.locator("section[aria-label=Pinned] .roster-row", { hasText: "Mira" }).waitFor();

    await menu(page, "Jun", "Move to Folder");
    await page.getByRole("menuitem", { name: "New Folder…" }).click();
    const dialog = page.getByRole("dialog", { name: "New Folder…" });
    await dialog.getByLabel("Section name").fill("Release team");
    await dialog.getByRole("button", { name: "Move" }).click();
    const folder = page.locator(".roster-folder", { hasText: "Release team · 1" });
    await folder.click();
    expect(await folder.getAttribute("aria-expanded")).toBe("false");
    expect(await row(page, "Jun").count()).toBe(0);

    await page.reload();
    await page.locator("section[aria-label=Pinned] .roster-row", { hasText: "Mira" }).waitFor();
    expect(await page.locator(".roster-folder", { hasText: "Release team · 1" }).getAttribute("aria-expanded")).toBe("false");
    // A folder's name starts at its row's left, after the disclosure mark.
    const [heading, name] = await Promise.all([folder.boundingBox(), folder.locator(".roster-folder-name").boundingBox()]);
    expect(name!.x - heading!.x).toBeLessThan(40);

    // With every entry pinned or in a folder, Recent has nothing and no heading.
    await menu(page, "Launch crew", "Pin");
    await page.locator("section[aria-label=Pinned] .roster-row", { hasText: "Launch crew" }).waitFor();
    expect(await page.locator(".roster-heading", { hasText: "Recent" }).count()).toBe(0);
  });

  it("renames a group from the roster", async () => {
    const { page } = await open();
    await menu(page, "Launch crew", "Rename Group…");
    const field = page.getByLabel("Rename Group…");
    await field.fill("Release crew");
    await field.press("Enter");
    await row(page, "Release crew").waitFor();
    await page.locator(".main-title", { hasText: "Release crew" }).waitFor();
  });

  it("deletes a colleague and brings them back with Undo", async () => {
    const { page } = await open();
    await menu(page, "Mira", "Delete Colleague");
    await page.locator(".toast-text", { hasText: "Deleted “Mira”." }).waitFor();
    await page.locator(".toast-text", { hasText: "1 scheduled task paused." }).waitFor();
    expect(await row(page, "Mira").count()).toBe(0);
    await page.getByRole("button", { name: "Undo" }).click();
    await row(page, "Mira").waitFor();
  });

  it("edits a profile with an image avatar, switches the engine and pauses a schedule", async () => {
    const { page } = await open();
    await row(page, "Mira").click();
    await page.locator(".main-title", { hasText: "Mira" }).waitFor();
    await page.keyboard.press("Control+i");

    await page.getByRole("button", { name: "Edit this colleague's profile" }).click();
    const sheet = page.getByRole("dialog", { name: "This colleague's profile" });
    await sheet.getByLabel("Role").fill("Figures analyst");
    await sheet.getByLabel("Image avatar").setInputFiles({ name: "mira.png", mimeType: "image/png", buffer: PNG });
    await sheet.getByRole("button", { name: "Remove image avatar" }).waitFor();
    await sheet.getByRole("button", { name: "Save" }).click();
    await sheet.waitFor({ state: "detached" });
    await row(page, "Mira").locator("img.agent-portrait-image").waitFor();
    await page.locator(".inspector-facts dd", { hasText: "Figures analyst" }).waitFor();

    const engine = page.getByLabel("Engine");
    expect(await engine.locator("option", { hasText: "Gemini CLI · not installed" }).isDisabled()).toBe(true);
    await engine.selectOption("claude");
    await page.getByRole("button", { name: "Use this engine" }).click();
    await page.getByRole("dialog", { name: "Change this Tavo colleague's runtime?" }).getByRole("button", { name: "Confirm runtime change" }).click();
    await page.locator(".main-subtitle", { hasText: "claude" }).waitFor();

    const toggle = page.getByRole("switch", { name: "Enable Morning figures" });
    expect(await toggle.getAttribute("aria-checked")).toBe("true");
    await toggle.click();
    await page.waitForFunction(() => document.querySelector("[role=switch]")?.getAttribute("aria-checked") === "false");
    await page.getByRole("button", { name: "Resume" }).waitFor();
  });

  it("lists a schedule made from the composer's card in the colleague panel at once, and its editor checks the rule and zone", async () => {
    const { page } = await open();
    await row(page, "Mira").click();
    await page.locator(".main-title", { hasText: "Mira" }).waitFor();
    await page.keyboard.press("Control+i");
    await page.locator(".inspector summary", { hasText: "Scheduled Tasks · 1" }).waitFor();

    await page.locator(".composer-input").fill("daily at 9:00 send the summary");
    await page.keyboard.press("Enter");
    await page.getByRole("region", { name: "Confirm schedule" }).getByRole("button", { name: "Create schedule" }).click();
    await page.getByText(/^Created for this colleague: .*Manage it on the right\.$/).waitFor();
    await page.locator(".inspector summary", { hasText: "Scheduled Tasks · 2" }).waitFor();

    const first = page.locator(".inspector-schedule").first();
    await first.getByRole("button", { name: "Edit" }).click();
    await first.getByLabel("Time (Cron)").fill("hello world");
    await first.getByLabel("Time zone").fill("Mars/Olympus");
    await first.getByText("Enter five cron fields (minute, hour, day, month, weekday), such as 0 9 * * 1-5.").waitFor();
    await first.getByText("Enter an IANA time zone, such as Europe/Berlin.").waitFor();
    expect(await first.getByRole("button", { name: "Save" }).isDisabled()).toBe(true);
    await first.getByLabel("Time (Cron)").fill("30 8 * * 1-5");
    await first.getByLabel("Time zone").fill("Europe/Berlin");
    expect(await first.getByRole("button", { name: "Save" }).isDisabled()).toBe(false);
  });

  it("takes a deleted colleague off the tasks board and the Needs You count", async () => {
    const { page } = await open();
    await page.locator(".roster-needs .roster-badge", { hasText: "1" }).waitFor();
    await page.locator(".roster-needs").click();
    const board = page.locator(".main-column");
    await board.getByText("Tidy the release checklist").waitFor();
    await menu(page, "Jun", "Delete Colleague");
    await page.locator(".toast-text", { hasText: "Deleted “Jun”." }).waitFor();
    await board.getByText("Tidy the release checklist").waitFor({ state: "detached" });
    expect(await page.locator(".roster-needs .roster-badge").count()).toBe(0);
  });
});
