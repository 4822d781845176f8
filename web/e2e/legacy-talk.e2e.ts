// Talking in a conversation of the older interface against the fake
// `tavo serve`: streamed turns, steering and queueing while a turn runs,
// retries that keep their command id, approvals answered once, cards that
// expire, questions cancelled, and what a turn in another Space reports.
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

// Opens the main assistant's latest conversation.
async function openConversation(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-contacts .legacy-contact", { timeout: READY_MS });
  await page.locator('.legacy-contact[data-agent-ref="main"] .legacy-contact-open').click();
  await page.waitForSelector(".talk-composer-box", { timeout: READY_MS });
}

async function say(page: Page, text: string) {
  await page.fill(".talk-composer-box", text);
  await page.press(".talk-composer-box", "Enter");
}

async function switchSpace(page: Page, name: RegExp) {
  await page.click(".legacy-space-trigger");
  await page.getByRole("menuitemradio", { name }).click();
  await expect.poll(() => page.textContent(".legacy-space-trigger"), { timeout: READY_MS }).toMatch(name);
  await page.waitForSelector(".legacy-shield", { state: "detached" });
}

const lastReply = (page: Page) => page.locator(".legacy-transcript-item[data-kind=text]").last();
const textItems = (page: Page) => page.locator(".legacy-transcript-item[data-kind=text]");

describe.skipIf(!fakeEngineExe)("talking in the older interface", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("shows the message at once and streams the reply into one text item", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { turn: { intervalMs: 150 } } });
    await openConversation(page);
    const before = await textItems(page).count();
    await say(page, "Plan the launch");
    await page.waitForSelector(".legacy-transcript-item[data-kind=user] >> text=Plan the launch");
    await page.waitForSelector(".legacy-busy");
    await page.waitForSelector(".talk-composer-stop");
    await expect.poll(() => lastReply(page).textContent(), { timeout: READY_MS }).toContain("Hello from the engine.");
    await page.waitForSelector(".legacy-busy", { state: "detached" });
    expect(await textItems(page).count()).toBe(before + 1);
    expect(paramsOf(home, "session.submit")).toHaveLength(1);
    expect(await page.inputValue(".talk-composer-box")).toBe("");
  });

  it("steers a running turn with a text-only message when the engine is busy, and Stop interrupts it", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { turn: { hold: true } } });
    await openConversation(page);
    await say(page, "Start the audit");
    await page.waitForSelector(".talk-composer-stop");
    await say(page, "Also check the footer");
    await expect.poll(() => paramsOf(home, "session.steer").length, { timeout: READY_MS }).toBe(1);
    expect(paramsOf(home, "session.steer")[0]).toMatchObject({ text: "Also check the footer", expectedTurnId: expect.any(String) });
    await page.waitForSelector(".legacy-transcript-item[data-kind=user] >> text=Also check the footer");
    expect(await page.locator(".talk-queue-item").count()).toBe(0);
    await page.click(".talk-composer-stop");
    await page.waitForSelector(".talk-composer-send", { timeout: READY_MS });
    expect(paramsOf(home, "session.interrupt")).toHaveLength(1);
  });

  it("queues a follow-up on an engine that cannot steer and sends it after the turn ends", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { capabilities: { methods: { withhold: ["session.steer"] } }, turn: { intervalMs: 500 } } });
    await openConversation(page);
    await say(page, "Draft the note");
    await page.waitForSelector(".talk-composer-stop");
    await say(page, "Then shorten it");
    await page.waitForSelector(".talk-queue-item >> text=Then shorten it");
    // Retry waits while the turn runs; cancel does not.
    expect(await page.getByRole("button", { name: "Retry this queued message" }).count()).toBe(0);
    expect(await page.getByRole("button", { name: "Cancel this queued message" }).count()).toBe(1);
    // Refused as busy once, then held until the turn ends.
    expect(paramsOf(home, "session.submit")).toHaveLength(2);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-talk-queue-en.png` });
    await expect.poll(() => paramsOf(home, "session.submit").length, { timeout: READY_MS }).toBe(3);
    expect(paramsOf(home, "session.submit")[2]).toMatchObject({ text: "Then shorten it" });
    await page.waitForSelector(".talk-queue-item", { state: "detached" });
  });

  it("cancels a recorded follow-up before it runs", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { capabilities: { methods: { withhold: ["session.steer"] } }, turn: { hold: true } } });
    await openConversation(page);
    await say(page, "Draft the note");
    await page.waitForSelector(".talk-composer-stop");
    await say(page, "Then shorten it");
    await page.getByRole("button", { name: "Cancel this queued message" }).click();
    await page.waitForSelector(".legacy-notice >> text=Canceled the queued follow-up before it ran.");
    expect(await page.locator(".legacy-transcript-item[data-kind=user]", { hasText: "Then shorten it" }).count()).toBe(0);
    expect(await page.locator(".talk-queue-item").count()).toBe(0);
    expect(paramsOf(home, "session.submit")).toHaveLength(2);
  });

  it("queues a message whose send lost the socket, and retries it with the same command id", async () => {
    const legacy = { capabilities: { features: { add: ["sessions.command-idempotency.v1", "sessions.command-idempotency.durable.v2"] } } };
    const { page, home } = await suite.openLegacy({ methods: { "session.submit": { close: true, times: 1 } }, legacy });
    await openConversation(page);
    const title = await page.locator(".legacy-conversation[aria-current] .legacy-conversation-title").textContent();
    await say(page, "Publish the summary");
    // The lost connection shows the boot screen; the queued message waits for the next one.
    await page.waitForSelector("text=lost connection to tavo serve", { timeout: READY_MS });
    // The engine that starts next keeps its socket.
    home.writeScenario({ legacy });
    await page.click(".legacy-boot-card[data-intent=assistant] button");
    await page.locator(".legacy-conversation", { hasText: title ?? "" }).locator(".legacy-conversation-open").click({ timeout: READY_MS });
    await page.waitForSelector(".talk-queue-item >> text=Publish the summary", { timeout: READY_MS });
    await page.getByRole("button", { name: "Retry this queued message" }).click();
    await expect.poll(() => paramsOf(home, "session.submit").length, { timeout: READY_MS }).toBe(2);
    const [first, second] = paramsOf(home, "session.submit");
    expect(typeof first?.commandId).toBe("string");
    expect(second?.commandId).toBe(first?.commandId);
    await expect.poll(() => lastReply(page).textContent(), { timeout: READY_MS }).toContain("Hello from the engine.");
    expect(await page.locator(".talk-queue-item").count()).toBe(0);
  });

  it("answers an approval once and shows the answer on its card", async () => {
    const approval = { method: "approval.request", params: { approvalId: "ap-1", question: "Run `ls -la` in the project folder?", allowAlways: true } };
    const { page, home } = await suite.openLegacy({ legacy: { turn: { hold: true, events: [approval, { method: "event.text", params: { delta: "Listed." } }] } } });
    await openConversation(page);
    await say(page, "What is in the folder?");
    const card = page.locator(".talk-approval");
    await card.waitFor({ timeout: READY_MS });
    expect(await card.locator(".talk-card-head strong").textContent()).toBe("Action needs approval");
    await card.getByRole("button", { name: "Allow once" }).click();
    await expect.poll(() => card.locator(".talk-card-status").textContent(), { timeout: READY_MS }).toBe("Allowed once");
    expect(await card.getByRole("button").count()).toBe(0);
    await expect.poll(() => lastReply(page).textContent(), { timeout: READY_MS }).toContain("Listed.");
    expect(paramsOf(home, "approval.reply")).toEqual([{ approvalId: "ap-1", allow: true, always: false }]);
    expect(await card.locator(".talk-card-status").textContent()).toBe("Allowed once");
  });

  it("keeps the other choices disabled after a failed task choice, and retries it with the same command id", async () => {
    const expiresAt = new Date(Date.now() + 10 * 60_000).toISOString();
    const offer = { approvalId: "ap-task", question: "Run the build scripts?", allowAlways: true, allowForTask: true, expiresAt, taskApproval: { toolFamily: "bash", summary: "Build scripts under scripts/", durationMs: 900_000 } };
    const { page, home } = await suite.openLegacy({
      methods: { "approval.reply": { error: { code: -32000, message: "receipt store unavailable" }, times: 1 } },
      legacy: { capabilities: { features: { add: ["task.approvals.v1"] } }, turn: { hold: true, events: [{ method: "approval.request", params: offer }] } },
    });
    await openConversation(page);
    await say(page, "Build it");
    const card = page.locator(".talk-approval");
    await card.getByRole("button", { name: "Allow for this task · up to 15 minutes" }).click({ timeout: READY_MS });
    await card.locator(".talk-card-error").waitFor({ timeout: READY_MS });
    for (const name of ["Allow once", "Always allow here", "Deny"]) expect(await card.getByRole("button", { name }).isDisabled()).toBe(true);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-talk-task-retry-en.png` });
    await card.getByRole("button", { name: "Allow for this task · up to 15 minutes" }).click();
    await expect.poll(() => card.locator(".talk-card-status").textContent(), { timeout: READY_MS }).toBe("Task permission accepted");
    const replies = paramsOf(home, "approval.reply");
    expect(replies).toHaveLength(2);
    expect(replies[0]).toMatchObject({ approvalId: "ap-task", forTask: true, scope: "session", commandId: expect.any(String) });
    expect(replies[1]?.commandId).toBe(replies[0]?.commandId);
    await page.waitForSelector(".talk-task-permission >> text=Temporary task permission");
    await page.getByRole("button", { name: "Revoke permission" }).click();
    await page.waitForSelector(".talk-task-permission", { state: "detached", timeout: READY_MS });
    expect(paramsOf(home, "session.task-approval.revoke")).toHaveLength(1);
  });

  it("closes an approval card whose time runs out without anyone touching it", async () => {
    const expiresAt = new Date(Date.now() + 12_000).toISOString();
    const { page } = await suite.openLegacy({ legacy: { turn: { hold: true, events: [{ method: "approval.request", params: { approvalId: "ap-late", question: "Delete the cache?", expiresAt } }] } } });
    await openConversation(page);
    await say(page, "Clean up");
    const status = page.locator(".talk-approval .talk-card-status");
    await expect.poll(() => status.textContent(), { timeout: READY_MS }).toBe("Waiting for you");
    await expect.poll(() => status.textContent(), { timeout: READY_MS }).toBe("expired without approval");
    expect(await page.locator(".talk-approval").getByRole("button").count()).toBe(0);
  });

  it("cancels a delegated question with empty answers", async () => {
    const question = {
      method: "agent.question.request",
      params: {
        questionId: "5b0c1b2e-8a4f-4a3e-9b61-2f1f7f0d2c11",
        sessionId: "child-session",
        turnId: "child-turn",
        parentSessionId: true,
        interactionKind: "agent",
        executorDisplayName: "Mira",
        expiresAt: new Date(Date.now() + 10 * 60_000).toISOString(),
        questions: [{ id: "colour", question: "Which accent colour?", options: [{ label: "Teal" }, { label: "Amber" }] }],
      },
    };
    const { page, home } = await suite.openLegacy({
      legacy: { capabilities: { features: { add: ["external.questions.v1", "external.delegated-interaction.v1", "agent.delegated-interaction.v1"] } }, turn: { hold: true, events: [question] } },
    });
    await openConversation(page);
    await say(page, "Ask Mira to style it");
    const card = page.locator(".talk-question");
    await card.waitFor({ timeout: READY_MS });
    expect(await card.locator(".talk-card-head strong").textContent()).toBe("Mira · Needs your decision · A quick question for you");
    expect(await card.getByRole("button", { name: "Send reply" }).isDisabled()).toBe(true);
    await card.getByRole("button", { name: "Cancel question" }).click();
    await expect.poll(() => card.locator(".talk-card-status").textContent(), { timeout: READY_MS }).toBe("Cancelled");
    expect(paramsOf(home, "agent.question.reply")).toEqual([
      { questionId: "5b0c1b2e-8a4f-4a3e-9b61-2f1f7f0d2c11", sessionId: "child-session", turnId: "child-turn", answers: {}, cancelled: true, commandId: expect.any(String) },
    ]);
  });

  it("posts a notification when a turn ends in a Space the user left", async () => {
    const { page } = await suite.openLegacy({ legacy: { turn: { intervalMs: 1_500 } } });
    await openConversation(page);
    await page.evaluate(() => {
      const notes: { title: string; body: string | undefined }[] = [];
      Object.assign(globalThis, { __notes: notes });
      class Recorder {
        static permission = "granted";
        constructor(title: string, options?: { body?: string }) {
          notes.push({ title, body: options?.body });
        }
      }
      Object.assign(globalThis, { Notification: Recorder });
    });
    await say(page, "Summarise the week");
    await page.waitForSelector(".legacy-busy");
    await switchSpace(page, /Northwind Research/);
    const notes = () => page.evaluate(() => (globalThis as unknown as { __notes: unknown[] }).__notes);
    await expect.poll(notes, { timeout: READY_MS }).toEqual([{ title: "Tavo · Personal", body: "A task finished in another Space. Switch there to view the result." }]);
  });

  it("does not mark an approval answered in the Space the user switched to meanwhile", async () => {
    const { page, home } = await suite.openLegacy({
      methods: { "approval.reply": { delayMs: 1_500 } },
      legacy: { turn: { hold: true, events: [{ method: "approval.request", params: { approvalId: "ap-slow", question: "Send the report?" } }] } },
    });
    await openConversation(page);
    const title = await page.locator(".legacy-conversation[aria-current] .legacy-conversation-title").textContent();
    await say(page, "Send it when ready");
    await page.locator(".talk-approval").getByRole("button", { name: "Allow once" }).click({ timeout: READY_MS });
    await switchSpace(page, /Northwind Research/);
    await expect.poll(() => paramsOf(home, "approval.reply").length).toBe(1);
    await new Promise((resolve) => setTimeout(resolve, 2_000));
    await switchSpace(page, /My Workspace/);
    await page.locator(".legacy-conversation", { hasText: title ?? "" }).locator(".legacy-conversation-open").click({ timeout: READY_MS });
    await page.waitForSelector(".talk-composer-box");
    expect(await page.locator(".talk-approval[data-closed=allow]").count()).toBe(0);
  });

  it("sends a decision card's choice, and offers it again when the send failed", async () => {
    const { page, home } = await suite.openLegacy({ methods: { "session.submit": { error: { code: -32000, message: "model unavailable" }, times: 1 } } });
    await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
    await page.locator('.legacy-contact[data-agent-ref="global:mira"] .legacy-contact-open').click({ timeout: READY_MS });
    const card = page.locator(".legacy-decision");
    const option = card.locator("button").first();
    const chosen = (await option.locator("span").nth(1).textContent()) ?? "";
    await option.click();
    await expect.poll(() => card.locator("small").textContent(), { timeout: READY_MS }).toBe("Tavo could not retain that choice. Try again.");
    expect(await card.isDisabled()).toBe(false);
    await option.click();
    await expect.poll(() => paramsOf(home, "session.submit").length, { timeout: READY_MS }).toBe(2);
    expect(paramsOf(home, "session.submit").map((params) => params.text)).toEqual([chosen, chosen]);
  });

  it("follows a growing reply at the end, and offers the new messages to a reader who scrolled up", async () => {
    const paragraphs = Array.from({ length: 80 }, (_, i) => ({ method: "event.text", params: { delta: `Paragraph ${i} of the long answer.\n\n` } }));
    const { page } = await suite.openLegacy({ legacy: { turn: { hold: true, intervalMs: 60, events: paragraphs } } });
    await openConversation(page);
    const pane = page.locator(".legacy-conversation-pane");
    const distance = () => pane.evaluate((element) => element.scrollHeight - element.clientHeight - element.scrollTop);
    const overflow = () => pane.evaluate((element) => element.scrollHeight - element.clientHeight);
    await say(page, "Write it all out");
    await expect.poll(overflow, { timeout: READY_MS }).toBeGreaterThan(400);
    expect(await distance()).toBeLessThanOrEqual(96);
    await pane.evaluate((element) => element.scrollTo({ top: 0 }));
    const jump = page.getByRole("button", { name: "Jump to new messages" });
    await jump.waitFor({ timeout: READY_MS });
    await jump.click();
    await expect.poll(distance).toBeLessThanOrEqual(96);
  });

  it("shows the context meter from 70 % and compacts the conversation from it", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { turn: { end: { ctx: { pct: 84, lastInput: 168_000, window: 200_000 } } } } });
    await openConversation(page);
    expect(await page.locator(".talk-meter").count()).toBe(0);
    await say(page, "Summarise everything so far");
    const meter = page.locator(".talk-meter");
    await meter.waitFor({ timeout: READY_MS });
    expect(await meter.getAttribute("data-tone")).toBe("hot");
    expect(await meter.getAttribute("title")).toBe("Context window — 168,000 / 200,000 tokens");
    await meter.getByRole("button", { name: "Compact" }).click();
    await page.waitForSelector(".legacy-notice >> text=(compacted — history replaced with a summary)", { timeout: READY_MS });
    expect(paramsOf(home, "session.compact")).toHaveLength(1);
  });

  it("rewinds to before a confirmed message once the user agrees", async () => {
    const { page, home } = await suite.openLegacy();
    await openConversation(page);
    for (const text of ["One", "Two"]) {
      await say(page, text);
      await page.waitForSelector(".talk-composer-send", { timeout: READY_MS });
      await expect.poll(() => page.locator(".legacy-busy").count(), { timeout: READY_MS }).toBe(0);
    }
    const users = page.locator(".legacy-transcript-item[data-kind=user]");
    const count = await users.count();
    page.once("dialog", (dialog) => void dialog.accept());
    await users.nth(count - 2).getByRole("button", { name: "rewind to before this message" }).click();
    await expect.poll(() => paramsOf(home, "session.rewind").length, { timeout: READY_MS }).toBe(1);
    expect(paramsOf(home, "session.rewind")[0]).toMatchObject({ n: 2 });
    await expect.poll(() => users.count(), { timeout: READY_MS }).toBe(count - 2);
  });
});
