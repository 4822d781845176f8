// This computer's coding sessions in the older interface against the fake
// `tavo serve`: reading, continuing and steering sessions with durable
// command ids, removal, and the managed terminal's mirror.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";

const READY_MS = 20_000;
const SHOTS = process.env.TAVO_SCREENSHOTS ?? "";

const paramsOf = (home: LegacyEngineHome, method: string) =>
  home.frames().filter((frame) => frame.message?.method === method).map((frame) => frame.message?.params as Record<string, unknown>);

async function openSessions(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.getByRole("button", { name: "Open coding session recovery" }).click({ timeout: READY_MS });
  await page.waitForSelector(".external-side-session", { timeout: READY_MS });
}

async function openSession(page: Page, title: string, source?: string) {
  await openSessions(page);
  if (source) {
    await page.locator(".external-side-source", { hasText: source }).click();
    await page.locator(".external-side-session", { hasText: title }).waitFor({ timeout: READY_MS });
  }
  await page.locator(".external-side-session", { hasText: title }).click();
  await page.waitForSelector(".external-session-head h3", { timeout: READY_MS });
}

const composer = (page: Page) => page.locator(".external-composer textarea");

async function openTerminal(page: Page) {
  await openSession(page, "API server on Tavo Live");
  await page.getByRole("tab", { name: "Tavo Terminal · full width" }).click();
  await page.waitForSelector(".external-terminal .xterm", { timeout: READY_MS });
}

const screenText = (page: Page) => page.locator(".external-terminal .xterm-rows").innerText();

describe.skipIf(!fakeEngineExe)("coding sessions of this computer in the older interface", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("reads a managed session, continues it and shows its live activity", async () => {
    const { page, home } = await suite.openLegacy();
    await openSession(page, "API server on Tavo Live");
    await page.getByText("Listening on port 8080.").waitFor();
    await composer(page).fill("run the tests");
    await composer(page).press("Enter");
    await page.getByText("Tests passed").waitFor({ timeout: READY_MS });
    await page.locator(".external-tool", { hasText: "npm test" }).waitFor();
    await page.getByText("Done: run the tests").waitFor({ timeout: READY_MS });
    const [submit] = paramsOf(home, "external.sessions.submit");
    expect(submit).toMatchObject({ sessionId: "rt-api", text: "run the tests" });
    expect(typeof submit!.commandId).toBe("string");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-external-session-en.png` });
  });

  it("answers the session's own question once and closes its card", async () => {
    const { page, home } = await suite.openLegacy();
    await openSession(page, "API server on Tavo Live");
    await composer(page).fill("one question please");
    await composer(page).press("Enter");
    const card = page.getByRole("form", { name: "A quick question for you" });
    await card.getByText("Which database should the tests use?").waitFor({ timeout: READY_MS });
    await expect.poll(() => composer(page).isDisabled()).toBe(true);
    await card.getByLabel("Postgres").check();
    await card.getByRole("button", { name: "Send reply" }).click();
    await card.getByText("Reply sent").waitFor({ timeout: READY_MS });
    expect(await card.getByRole("button", { name: "Send reply" }).count()).toBe(0);
    expect(await card.getByLabel("Postgres").isDisabled()).toBe(true);
    const replies = paramsOf(home, "external.question.reply");
    expect(replies).toHaveLength(1);
    expect(replies[0]).toMatchObject({ sessionId: "rt-api", answers: { q1: { answers: ["Postgres"] } } });
    await expect.poll(() => composer(page).isDisabled()).toBe(false);
  });

  it("closes an unanswered question when its turn is stopped", async () => {
    const { page, home } = await suite.openLegacy();
    await openSession(page, "API server on Tavo Live");
    await composer(page).fill("a question");
    await composer(page).press("Enter");
    const card = page.getByRole("form", { name: "A quick question for you" });
    await card.waitFor({ timeout: READY_MS });
    await page.getByRole("button", { name: "Stop turn" }).click();
    await card.getByText("Question closed").waitFor({ timeout: READY_MS });
    expect(await card.getByRole("button", { name: "Send reply" }).count()).toBe(0);
    expect(paramsOf(home, "external.question.reply")).toHaveLength(0);
  });

  it("keeps the terminal docked beside the conversation while a question is open", async () => {
    const { page } = await suite.openLegacy();
    await openTerminal(page);
    const session = page.locator(".external-session");
    expect(await session.getAttribute("data-dock-mode")).toBe("maximized");
    expect(await composer(page).isVisible()).toBe(false);
    await page.getByRole("button", { name: "Restore split view" }).click();
    await composer(page).fill("a question");
    await composer(page).press("Enter");
    const card = page.getByRole("form", { name: "A quick question for you" });
    await card.waitFor({ timeout: READY_MS });
    // Asking for the full width waits until the question is answered.
    await page.getByRole("button", { name: "Full-width terminal" }).click();
    expect(await session.getAttribute("data-dock-mode")).toBe("docked");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-external-question-docked-en.png` });
    await card.getByLabel("SQLite").check();
    await card.getByRole("button", { name: "Send reply" }).click();
    await expect.poll(() => session.getAttribute("data-dock-mode"), { timeout: READY_MS }).toBe("maximized");
  });

  it("retries a submit lost with its connection under the same command id", async () => {
    const { page, home } = await suite.openLegacy({ methods: { "external.sessions.submit": { close: true, perform: true, times: 1 } } });
    await openSession(page, "API server on Tavo Live");
    await composer(page).fill("deploy");
    await composer(page).press("Enter");
    await expect.poll(() => paramsOf(home, "external.sessions.submit").length, { timeout: READY_MS }).toBe(1);
    // The window goes back to the start page; reconnecting keeps the sessions view.
    await page.getByRole("button", { name: "Retry" }).click({ timeout: READY_MS });
    await page.locator(".external-side-session", { hasText: "API server on Tavo Live" }).click({ timeout: READY_MS });
    await composer(page).waitFor({ timeout: READY_MS });
    await composer(page).fill("deploy");
    await composer(page).press("Enter");
    await expect.poll(() => paramsOf(home, "external.sessions.submit").length, { timeout: READY_MS }).toBe(2);
    const [first, second] = paramsOf(home, "external.sessions.submit");
    expect(second!.commandId).toBe(first!.commandId);
  });

  it("gives a steer that failed with a known outcome a new command id", async () => {
    const error = { code: -32000, message: "the running turn changed" };
    const { page, home } = await suite.openLegacy({ methods: { "external.sessions.steer": { error, times: 1 } } });
    await openSession(page, "API server on Tavo Live");
    await composer(page).fill("take long");
    await composer(page).press("Enter");
    await page.getByRole("button", { name: "Send follow-up" }).waitFor({ timeout: READY_MS });
    for (let i = 0; i < 2; i += 1) {
      await composer(page).fill("also lint");
      await page.getByRole("button", { name: "Send follow-up" }).click();
      await expect.poll(() => paramsOf(home, "external.sessions.steer").length, { timeout: READY_MS }).toBe(i + 1);
    }
    const [first, second] = paramsOf(home, "external.sessions.steer");
    expect(first!.expectedTurnId).toBeTruthy();
    expect(second!.commandId).not.toBe(first!.commandId);
    await page.getByRole("button", { name: "Stop turn" }).click();
    await expect.poll(() => paramsOf(home, "external.sessions.interrupt").length).toBe(1);
  });

  it("asks before ending a managed session, and offers no removal elsewhere", async () => {
    const { page, home } = await suite.openLegacy();
    await openSession(page, "API server on Tavo Live");
    let asked = "";
    page.once("dialog", (dialog) => {
      asked = dialog.message();
      void dialog.accept();
    });
    await page.getByRole("button", { name: "End & remove" }).click();
    await expect.poll(() => paramsOf(home, "external.sessions.remove").length).toBe(1);
    expect(asked).toContain("“API server on Tavo Live”?");
    await page.locator(".external-source", { hasText: "Codex" }).click();
    await page.locator(".external-side-session", { hasText: "Refactor the billing module" }).click({ timeout: READY_MS });
    await page.waitForSelector(".external-session-head h3");
    expect(await page.getByRole("button", { name: "End & remove" }).count()).toBe(0);
  });

  it("offers a fresh authentication check and no composer for a read-only Claude session", async () => {
    const { page } = await suite.openLegacy();
    await openSession(page, "Draft the release notes", "Claude Code");
    await page.getByRole("button", { name: "Check authentication again" }).waitFor({ timeout: READY_MS });
    expect(await page.locator(".external-composer").count()).toBe(0);
  });

  it("mirrors the terminal, echoes typing and confirms a handoff after pending input", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { external: { terminal: { handoffAfterMs: 2500 } } } });
    await openTerminal(page);
    await page.getByText("Local control").waitFor({ timeout: READY_MS });
    await page.locator(".external-terminal-screen").click();
    await page.keyboard.type("ls");
    await expect.poll(() => screenText(page), { timeout: READY_MS }).toContain("tavo-live:~/api$ ls");
    await page.getByText("Control transferred to another terminal").waitFor({ timeout: READY_MS });
    const [handoff] = paramsOf(home, "external.sessions.terminal.handoff-ready");
    const inputs = paramsOf(home, "external.sessions.terminal.raw-input");
    expect(handoff!.throughInputSeq).toBe(inputs[inputs.length - 1]!.inputSeq);
  });

  it("ends on a frame gap with a release", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { external: { terminal: { gapAfterMs: 1500 } } } });
    await openTerminal(page);
    await page.getByText("Terminal connection interrupted").waitFor({ timeout: READY_MS });
    expect(await page.getByText("terminal frame sequence gap").count()).toBe(1);
    await expect.poll(() => paramsOf(home, "external.sessions.terminal.release").length).toBe(1);
  });

  it("observes when another window holds control, and typing sends nothing", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { external: { controlHeld: true } } });
    await openTerminal(page);
    await page.getByText("Read-only observer").waitFor({ timeout: READY_MS });
    await page.locator(".external-terminal-screen").click();
    await page.keyboard.type("rm");
    await page.getByRole("button", { name: "Take control" }).waitFor();
    expect(paramsOf(home, "external.sessions.terminal.attach").map((params) => params.mode)).toEqual(["control", "observe"]);
    expect(paramsOf(home, "external.sessions.terminal.raw-input")).toEqual([]);
  });

  it("shows text snapshots when the engine cannot stream the terminal", async () => {
    const features = { withhold: ["external.sessions.terminal-stream.v2"] };
    const { page, home } = await suite.openLegacy({ legacy: { capabilities: { features } } });
    await openSession(page, "API server on Tavo Live");
    await page.getByRole("tab", { name: "Tavo Terminal · full width" }).click();
    await page.getByText("This engine only supports terminal snapshots.", { exact: false }).waitFor({ timeout: READY_MS });
    await page.locator(".external-snapshot pre", { hasText: "Listening on port 8080" }).waitFor({ timeout: READY_MS });
    await expect.poll(() => paramsOf(home, "external.sessions.terminal.snapshot").length, { timeout: READY_MS }).toBeGreaterThan(1);
    expect(paramsOf(home, "external.sessions.terminal.attach")).toEqual([]);
  });

  it("keeps local sessions behind a notice in a company Space and asks the engine nothing", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { organization: true } });
    await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
    await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
    await page.click(".legacy-space-trigger");
    await page.getByRole("menuitemradio", { name: /Northwind Research/ }).click();
    await expect.poll(() => page.textContent(".legacy-space-trigger")).toContain("Northwind Research");
    await page.waitForSelector(".legacy-shield", { state: "detached" });
    await page.getByRole("button", { name: "Open coding session recovery" }).click({ timeout: READY_MS });
    await page.getByText("Local sessions stay in Personal Space").waitFor({ timeout: READY_MS });
    // Back in the personal Space the view lists; nothing was listed before that switch.
    await page.click(".legacy-space-trigger");
    await page.getByRole("menuitemradio", { name: /My Workspace/ }).click();
    await page.waitForSelector(".external-side-session", { timeout: READY_MS });
    const methods = home.frames().map((frame) => frame.message?.method);
    expect(methods.indexOf("external.sessions.list")).toBeGreaterThan(methods.lastIndexOf("spaces.use"));
  });

  it("links a conversation to one session and unlinks it at the current revision", async () => {
    const { page, home } = await suite.openLegacy();
    await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
    await page.locator('.legacy-contact[data-agent-ref="main"] .legacy-contact-open').click({ timeout: READY_MS });
    await page.getByRole("button", { name: ">_ Connect coding session" }).click({ timeout: READY_MS });
    const dialog = page.getByRole("dialog", { name: "Connect coding session" });
    await dialog.getByRole("option", { name: /Refactor the billing module/ }).click({ timeout: READY_MS });
    expect(await dialog.getByRole("option", { name: /Helper run/ }).count()).toBe(0);
    expect(await dialog.getByRole("option", { name: /Fix the flaky login test/ }).isDisabled()).toBe(true);
    await dialog.getByRole("button", { name: "Connect to this chat" }).click();
    await page.getByRole("button", { name: /↗ Refactor the billing module/ }).click({ timeout: READY_MS });
    await page.getByRole("dialog").getByRole("button", { name: "Disconnect" }).click();
    await page.getByRole("button", { name: ">_ Connect coding session" }).waitFor({ timeout: READY_MS });
    const [linked, unlinked] = paramsOf(home, "session.coding-link.set");
    expect(linked).toMatchObject({ targetSessionId: "cx-billing", expectedRevision: null });
    expect(unlinked).toMatchObject({ targetSessionId: null, expectedRevision: 1 });
  });
});
