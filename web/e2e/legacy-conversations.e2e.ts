// Conversations and colleagues in the older interface's main window against
// the fake `tavo serve`: the contact directory, opening, starting and
// managing conversations, a failed resume opening read-only, and a hire
// request as the engine receives it.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";

const READY_MS = 20_000;
const SHOTS = process.env.TAVO_SCREENSHOTS ?? "";

const framesOf = (home: LegacyEngineHome, method: string) => home.frames().filter((frame) => frame.message?.method === method);
const paramsOf = (home: LegacyEngineHome, method: string) => framesOf(home, method).map((frame) => frame.message?.params as Record<string, unknown>);

async function openWindow(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-contacts .legacy-contact", { timeout: READY_MS });
}

const contact = (page: Page, ref: string) => page.locator(`.legacy-contact[data-agent-ref="${ref}"] .legacy-contact-open`);
const row = (page: Page, title: string) => page.locator(".legacy-conversation", { hasText: title });

// The main assistant's latest conversation lies in the engine's folder, so
// opening it shows the project rows.
async function openProjectRows(page: Page) {
  await openWindow(page);
  await contact(page, "main").click();
  await page.waitForSelector(".legacy-transcript .legacy-reply");
}

async function rowAction(page: Page, title: string, action: string) {
  await row(page, title).locator(".legacy-row-actions > button").click();
  await row(page, title).getByRole("menuitem", { name: action }).click();
}

describe.skipIf(!fakeEngineExe)("conversations and colleagues in the older interface", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("lists the main assistant first, opens a colleague's latest conversation once and shows its task", async () => {
    const { page, home } = await suite.openLegacy();
    await openWindow(page);
    expect(await page.locator(".legacy-contacts h3").allTextContents()).toEqual(["Main assistant", "Colleagues"]);
    expect(await page.locator(".legacy-contact").first().getAttribute("data-agent-ref")).toBe("main");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-contacts-en.png` });
    await contact(page, "global:mira").click();
    await page.waitForSelector(".legacy-transcript .legacy-reply");
    expect(await page.textContent(".legacy-conversation-head strong")).toBe("Mira");
    expect(await page.locator(".legacy-reply").first().textContent()).toContain("Split hero");
    expect(await page.locator(".legacy-reply .legacy-fold summary").first().textContent()).toBe("Technical details");
    // The task waits on a choice: its decision card, which answers through the send path.
    expect(await page.locator(".legacy-decision").textContent()).toContain("Which layout should I build first?");
    expect(paramsOf(home, "session.resume")).toHaveLength(1);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-conversations-en.png` });
  });

  it("shows an expired sign-in with copy-only commands instead of the blocker lines", async () => {
    const { page } = await suite.openLegacy();
    await openProjectRows(page);
    await row(page, "Publish the design tokens").locator(".legacy-conversation-open").click();
    await page.waitForSelector(".legacy-task-signin");
    expect(await page.textContent(".legacy-task-signin strong")).toBe("Sign in again");
    expect(await page.textContent(".legacy-task-signin")).toContain("Sign-in target: registry.example.com");
    expect(await page.locator(".legacy-task-blocker").count()).toBe(0);
    await page.click(".legacy-task-signin > details > summary");
    await page.click(".legacy-task-signin details details > summary");
    expect(await page.getByRole("button", { name: "Copy command" }).count()).toBe(1);
    expect(await page.getByRole("button", { name: "Send & continue" }).count()).toBe(0);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-signin-en.png` });
  });

  it("starts a fresh topic with the conversation's agent", async () => {
    const { page, home } = await suite.openLegacy();
    await openWindow(page);
    await contact(page, "global:mira").click();
    await page.waitForSelector(".legacy-transcript .legacy-reply");
    await page.getByRole("button", { name: "Start a fresh topic" }).click();
    await expect.poll(() => paramsOf(home, "session.create").length).toBe(1);
    expect(paramsOf(home, "session.create")[0]).toMatchObject({ agentRef: "global:mira" });
  });

  it("renames, pins, forks, archives and deletes conversations from their rows", async () => {
    const { page, home } = await suite.openLegacy();
    await openProjectRows(page);
    await rowAction(page, "Tidy the release checklist", "Rename");
    await page.fill(".legacy-rename", "Release checklist, final");
    await page.press(".legacy-rename", "Enter");
    await row(page, "Release checklist, final").waitFor();

    await rowAction(page, "Release checklist, final", "Pin");
    await expect.poll(() => page.locator(".legacy-conversation .legacy-conversation-title").first().textContent()).toContain("Release checklist, final");
    const pins = await page.evaluate(() => localStorage.getItem("tavo.pins"));
    expect(JSON.parse(pins ?? "[]")).toHaveLength(1);

    await rowAction(page, "Draft the launch note", "Fork");
    await row(page, "Draft the launch note (fork)").waitFor();

    await rowAction(page, "Draft the launch note (fork)", "Archive");
    await row(page, "Draft the launch note (fork)").waitFor({ state: "detached" });
    expect(paramsOf(home, "session.archive")[0]).toMatchObject({ archived: true });

    page.once("dialog", (dialog) => void dialog.accept());
    await rowAction(page, "Draft the launch note", "Delete");
    await row(page, "Draft the launch note").waitFor({ state: "detached" });
    expect(framesOf(home, "session.delete")).toHaveLength(1);
  });

  it("keeps a conversation whose archive fails and shows why", async () => {
    const { page } = await suite.openLegacy({
      methods: {
        "session.archive": { error: { code: -32000, message: "archive store is read-only" } },
      },
    });
    await openProjectRows(page);
    await rowAction(page, "Draft the launch note", "Archive");
    await page.waitForSelector("[data-conversation-error]");
    expect(await page.textContent("[data-conversation-error] span")).toBe("Could not archive the conversation: archive store is read-only");
    expect(await row(page, "Draft the launch note").count()).toBe(1);
  });

  it("opens a conversation that cannot be resumed read-only from its history", async () => {
    const { page, home } = await suite.openLegacy({ methods: { "session.resume": { error: { code: -32000, message: "session file is locked" } } } });
    await openWindow(page);
    await contact(page, "main").click();
    await page.waitForSelector(".legacy-read-only");
    expect(await page.textContent(".legacy-read-only")).toContain("session file is locked");
    expect(await page.locator(".legacy-reply").first().textContent()).toContain("Here is a first draft");
    expect(framesOf(home, "session.history")).toHaveLength(1);
  });

  it("switches Space behind the shield, and returns when the engine answers another Space", async () => {
    const { page, home } = await suite.openLegacy({ methods: { "spaces.use": { result: { activeId: "personal", spaces: [] }, times: 1 } } });
    await openWindow(page);
    await page.click(".legacy-space-trigger");
    await page.getByRole("menuitemradio", { name: /Northwind Research/ }).click();
    await page.waitForSelector("[data-conversation-error]");
    expect(await page.textContent("[data-conversation-error] span")).toBe("the engine returned a different active Space");
    expect(await page.textContent(".legacy-space-trigger")).toContain("My Workspace");
    expect(paramsOf(home, "spaces.use").map((params) => params.spaceId)).toEqual(["org-northwind", "personal"]);

    await page.click("[data-conversation-error] button");
    await page.click(".legacy-space-trigger");
    await page.getByRole("menuitemradio", { name: /Northwind Research/ }).click();
    await expect.poll(() => page.textContent(".legacy-space-trigger")).toContain("Northwind Research");
    await page.waitForSelector(".legacy-shield", { state: "detached" });
    await contact(page, "main").click();
    await page.waitForSelector(".legacy-transcript .legacy-reply");
    expect(await page.locator(".legacy-reply").first().textContent()).toContain("Six themes stand out");
  });

  it("hires a custom colleague with the request the engine expects", async () => {
    const { page, home } = await suite.openLegacy();
    await openWindow(page);
    await page.click(".legacy-new-menu > button");
    await page.getByRole("menuitem", { name: /Set up a colleague manually/ }).click();
    await page.fill(".legacy-hire [name=username]", "  Data Engineer!!  ");
    await page.fill(".legacy-hire [name=displayName]", "Dana");
    await page.fill(".legacy-hire [name=title]", "Data engineer");
    await page.fill(".legacy-hire [name=traits]", "calm，exact、kind");
    await page.fill(".legacy-hire [name=brief]", "  Keep the pipelines green.  ");
    expect(await page.textContent(".legacy-hire")).toContain("Saved as @global:data-engineer;");
    await page.getByRole("button", { name: "Hire Agent" }).click();
    await page.waitForSelector(".legacy-hire", { state: "detached" });
    expect(paramsOf(home, "agents.create")[0]).toMatchObject({
      id: "data-engineer",
      description: "Data engineer",
      instructions: "Keep the pipelines green.",
      runtimeId: "pi",
      profile: { displayName: "Dana", title: "Data engineer", traits: ["calm", "exact", "kind"], emoji: "✦", character: "specialist", accent: "#4f9c8f" },
    });
    await page.locator('.legacy-contact[data-agent-ref="global:data-engineer"]').waitFor();
  });

  it("opens a picked project folder with Control and N and starts its conversation there", async () => {
    const { page, home } = await suite.openLegacy({}, { extraScript: { "plugin:dialog|open": { answer: "/srv/projects/new-site" } } });
    await openWindow(page);
    await page.keyboard.press("Control+n");
    await expect.poll(() => paramsOf(home, "session.create").length).toBe(1);
    expect(paramsOf(home, "session.create")[0]).toMatchObject({ cwd: "/srv/projects/new-site" });
    expect(paramsOf(home, "session.create")[0]).not.toHaveProperty("agentRef");
    await page.waitForSelector(".legacy-window[data-zone=projects]");
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem("tavo.workspaces.space.personal"))) ?? "[]")).toEqual(["/srv/projects/new-site"]);
  });

  it("shows the directory and the transcript in Chinese", async () => {
    const { page } = await suite.openLegacy({}, { locale: "zh-CN" });
    await openWindow(page);
    await expect.poll(() => page.locator(".legacy-contacts h3").allTextContents()).toEqual(["主理助手", "同事"]);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-contacts-zh.png` });
    await contact(page, "global:mira").click();
    await page.waitForSelector(".legacy-transcript .legacy-reply");
    expect(await page.locator(".legacy-reply .legacy-fold summary").first().textContent()).toBe("技术详情");
    expect(await page.locator(".legacy-decision legend").textContent()).toBe("选择如何继续");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-conversations-zh.png` });
  });
});
