// The organization desk of the older interface against the fake `tavo serve`:
// the local preview, the board and its filter, filing work, the workflow of a
// task, a claim lapsing while its dossier is open, and a pinned organization.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite, paramsOf } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";

const READY_MS = 20_000;
const HOME = "/home/tester";
const DESK_FEATURE = { features: { add: ["collaboration.remote.v1"] } };
const withDesk = (desk: object = {}, extra: object = {}) => ({ legacy: { organization: true, desk, capabilities: DESK_FEATURE, ...extra } });

async function openGroups(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
  await page.waitForSelector("[data-entry='core.groups']");
  await page.keyboard.press("Control+4");
}

const sent = (home: LegacyEngineHome, method: string) => home.frames().filter((frame) => frame.message?.method === method);

// Waits until the engine has received `count` calls of `method`.
async function calls(home: LegacyEngineHome, method: string, count: number) {
  await expect.poll(() => sent(home, method).length, { timeout: 5000 }).toBe(count);
  return sent(home, method).map(paramsOf);
}

const card = (page: Page, title: string) => page.locator(".groups-task", { hasText: title });

async function openTask(page: Page, title: string) {
  await card(page, title).click();
  await page.waitForSelector(`.groups-dossier h1 >> text=${title}`);
}

describe.skipIf(!fakeEngineExe)("the organization desk", () => {
  const suite = engineSuite();

  it("shows the local preview without the feature, and hiding it opens the sidebar editor", async () => {
    const { page } = await suite.openLegacy({ legacy: { organization: true } });
    await openGroups(page);
    await page.waitForSelector("[data-view=preview]");
    expect(await page.textContent(".groups-sidebar .groups-badge")).toBe("preview only");
    expect(await page.locator("[data-view=preview] button").allTextContents()).toEqual(["Manage modules", "Hide Groups"]);
    await page.click("button >> text=Hide Groups");
    await page.waitForSelector("[role=dialog] .settings-nav-item[data-section=lang][aria-current=page]");
    await page.waitForSelector(".module-dock-row");
    expect(await page.locator(".legacy-rail [data-entry='core.groups']").count()).toBe(0);
  });

  it("reads the board once with the open state, and again with a chosen filter", async () => {
    const { page, home } = await suite.openLegacy(withDesk(), { extraScript: { get_home: { answer: HOME } } });
    await openGroups(page);
    await card(page, "Refresh the onboarding checklist").waitFor();
    expect(await calls(home, "desk.snapshot", 1)).toEqual([{ profileId: "northwind", state: "open" }]);
    expect(sent(home, "settings.organizations.list").map(paramsOf)).toContainEqual({ cwd: `${HOME}/.tavo/workspace` });
    expect(await page.textContent(".groups-organization[aria-current=page]")).toContain("NRNorthwind Researchdesk.northwind.example");
    expect(await page.locator(".groups-metrics dd").allTextContents()).toEqual(["3", "2", expect.any(String), "2"]);

    await page.click(".groups-chip[data-state=review]");
    await card(page, "Calendar sync drops recurring events").waitFor();
    expect((await calls(home, "desk.snapshot", 2))[1]).toEqual({ profileId: "northwind", state: "review" });
    expect(await page.locator(".groups-task").count()).toBe(1);
  });

  it("keeps the board read-only when the engine lacks a change method", async () => {
    const { page } = await suite.openLegacy(withDesk({}, { capabilities: { ...DESK_FEATURE, methods: { withhold: ["desk.task.comment"] } } }));
    await openGroups(page);
    await card(page, "Refresh the onboarding checklist").waitFor();
    expect(await page.textContent("[data-view=board] .groups-header .groups-badge")).toBe("read-only · no polling");
    expect(await page.locator("button >> text=＋ Create work").count()).toBe(0);
    await page.waitForSelector(".groups-board >> text=Update the Tavo engine to manage organization work.");
    await openTask(page, "Refresh the onboarding checklist");
    expect(await page.locator(".groups-workflow, .groups-comment-box").count()).toBe(0);
  });

  it("files work with the title trimmed and the details as typed, then opens it", async () => {
    const { page, home } = await suite.openLegacy(withDesk());
    await openGroups(page);
    await card(page, "Refresh the onboarding checklist").waitFor();
    await page.click("button >> text=＋ Create work");
    await page.click(".groups-kinds button >> text=New task");
    const submit = page.locator(".groups-composer button[type=submit]");
    await page.fill(".groups-composer input[name=title]", "   ");
    expect(await submit.isDisabled()).toBe(true);
    await page.fill(".groups-composer input[name=title]", "  Check the backups  ");
    await page.fill(".groups-composer textarea[name=body]", "  Nightly only.\n");
    await page.selectOption(".groups-composer select[name=priority]", "high");
    await submit.click();
    await page.waitForSelector(".groups-dossier h1 >> text=Check the backups");
    const [created] = await calls(home, "desk.task.create", 1);
    expect(created).toEqual({ profileId: "northwind", kind: "dispatch", title: "Check the backups", body: "  Nightly only.\n", risk: "low", priority: "high", severity: "minor" });
    await calls(home, "desk.snapshot", 2);
    await page.click(".groups-back");
    await card(page, "Check the backups").waitFor();
  });

  it("claims a task, refuses a block without a note, moves it and completes it with release fields", async () => {
    const { page, home } = await suite.openLegacy(withDesk());
    await openGroups(page);
    await openTask(page, "Refresh the onboarding checklist");
    await page.click(".groups-claim >> text=Claim task");
    await page.waitForSelector(".groups-task-id >> text=Claimed");
    const form = page.locator(".groups-workflow-form");
    const submit = form.locator("button[type=submit]");

    await form.locator("select[name=target]").selectOption("blocked");
    expect(await form.locator("label", { hasText: "Update note" }).first().textContent()).toContain("Update note *");
    expect(await submit.isDisabled()).toBe(true);
    await form.locator("textarea[name=note]").press("Enter");
    await form.locator("textarea[name=note]").fill("Waiting on the vendor");
    await submit.click();
    await page.waitForSelector(".groups-task-id >> text=Blocked");
    const [blocked] = await calls(home, "desk.task.transition", 1);
    expect(blocked).toMatchObject({ profileId: "northwind", state: "blocked", note: "Waiting on the vendor", claimFence: expect.any(Number) });

    await form.locator("select[name=target]").selectOption("claimed");
    await submit.click();
    await page.waitForSelector(".groups-task-id >> text=Claimed");
    await form.locator("select[name=target]").selectOption("waiting_verification");
    await form.locator("input[name=releaseVersion]").fill("3.1.0");
    expect(await submit.isDisabled()).toBe(true);
    await form.locator("textarea[name=verificationSteps]").fill("Open the checklist");
    await submit.click();
    await page.waitForSelector(".groups-task-id >> text=Waiting for verification");

    await form.locator("select[name=target]").selectOption("done");
    // Dispatched work does not ask for them again; the form carries the task's own.
    expect(await form.locator("input[name=releaseVersion]").count()).toBe(0);
    await form.locator("textarea[name=note]").fill("Checked");
    await submit.click();
    await page.waitForSelector(".groups-task-id >> text=Done");
    const [completed] = await calls(home, "desk.task.complete", 1);
    expect(completed).toEqual({
      profileId: "northwind",
      taskId: expect.any(String),
      detail: "Checked",
      releaseVersion: "3.1.0",
      verificationSteps: "Open the checklist",
      claimFence: blocked!.claimFence,
    });
    expect(await calls(home, "desk.task.transition", 3)).toHaveLength(3);
  });

  it("turns a claim that lapses while its dossier is open into a reclaim about 50 ms later", async () => {
    const { page } = await suite.openLegacy(withDesk({ claimLeaseSeconds: 60 }));
    await page.clock.install();
    const expiries: number[] = [];
    page.on("websocket", (socket) =>
      socket.on("framereceived", ({ payload }) => {
        const expires = (JSON.parse(String(payload)) as { result?: { task?: { claimExpiresAt?: number; claimedBy?: string } } }).result?.task;
        if (expires?.claimedBy === "actor-avery" && expires.claimExpiresAt) expiries.push(expires.claimExpiresAt);
      }),
    );
    await openGroups(page);
    await openTask(page, "Refresh the onboarding checklist");
    await page.click(".groups-claim");
    await page.waitForSelector(".groups-task-id >> text=Claimed");
    const reclaim = page.locator(".groups-claim >> text=Reclaim expired task");
    expect(await reclaim.count()).toBe(0);
    await page.clock.pauseAt(expiries.at(-1)! + 20);
    expect(await reclaim.count()).toBe(0);
    await page.clock.runFor(40);
    await reclaim.waitFor({ timeout: 2000 });
    expect(await page.locator(".groups-workflow-form").count()).toBe(0);
    await page.waitForSelector(".groups-workflow >> text=The previous claim expired");
  });

  it("lets an owner approve high-risk work, which then may be claimed", async () => {
    const { page, home } = await suite.openLegacy(withDesk());
    await openGroups(page);
    await openTask(page, "Rotate the billing export credentials");
    expect(await page.locator(".groups-claim").count()).toBe(0);
    await page.waitForSelector(".groups-workflow >> text=Waiting for an organization owner to approve");
    const question = new Promise<string>((resolve) => page.once("dialog", (dialog) => void dialog.accept().then(() => resolve(dialog.message()))));
    await page.click(".groups-approve");
    expect(await question).toBe(
      "Approve this high-risk task?\n\nOrganization: Northwind Research\nTask: T-102\nTitle: Rotate the billing export credentials\n\nThis records your accountable approval and allows an Agent to claim the task.",
    );
    await page.waitForSelector(".groups-claim >> text=Claim task");
    expect(await calls(home, "desk.task.ack", 1)).toEqual([{ profileId: "northwind", taskId: "T-102" }]);
  });

  it("shows a member no workflow for a task another Agent session holds", async () => {
    const { page } = await suite.openLegacy(withDesk({ role: "member" }));
    await openGroups(page);
    await card(page, "Refresh the onboarding checklist").waitFor();
    await page.click(".groups-chip[data-state=claimed]");
    await openTask(page, "Migrate the status page");
    await page.waitForSelector(".groups-workflow >> text=An active Agent session owns this task.");
    expect(await page.locator(".groups-workflow-form").count()).toBe(0);
  });

  it("switches the Space to the organization chosen", async () => {
    const { page, home } = await suite.openLegacy(withDesk());
    await openGroups(page);
    await card(page, "Refresh the onboarding checklist").waitFor();
    await page.click(".groups-organization[data-organization=northwind]");
    expect(await calls(home, "spaces.use", 1)).toMatchObject([{ spaceId: "org-northwind" }]);
    await expect.poll(() => sent(home, "desk.connections.list").length).toBeGreaterThanOrEqual(2);
    await page.waitForSelector(".groups-organization[data-organization=northwind][aria-current=page]:not([disabled])");
    await card(page, "Refresh the onboarding checklist").waitFor();
  });

  it("refuses to switch to an organization the project pins", async () => {
    const { page, home } = await suite.openLegacy(withDesk({ unbound: true }, { switchLocked: true }));
    await openGroups(page);
    await page.click(".groups-organization[data-organization=harbor]");
    await page.waitForSelector("[role=alert] >> text=This project or launch configuration pins the organization. Remove the pin before switching.");
    expect(sent(home, "spaces.use")).toHaveLength(0);
    expect(await page.getAttribute(".groups-organization[data-organization=northwind]", "aria-current")).toBe("page");
  });
});
