// Approval cards, questions and the recovery card against the fake engine's
// scripted waits: each answer goes out once, a created colleague joins the
// roster, and a cooldown is waited out before a retry can be clicked.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const CAPABILITIES = [
  "workspace.v1",
  "workspace.i18n.v1",
  "workspace.message-timing.v1",
  "workspace.runtime-stage-events.v1",
  "workspace.user-interaction.v1",
  "workspace.interaction.v2",
];

const SHOTS = process.env.TAVO_SCREENSHOT_DIR;

type Open = { locale?: string; colorScheme?: "light" | "dark" };

describe.skipIf(!fakeEngineExe)("approval, question and recovery cards", () => {
  const suite = engineSuite();

  const open = async (turns: string[], options: Open = {}) => {
    const { page, home } = await suite.connect({ capabilities: CAPABILITIES, turns }, options);
    await page.locator(".transcript [data-find-bubble]").first().waitFor();
    const calls = (method: string) =>
      home.frames().flatMap((frame) => (frame.message?.method === method ? [frame.message.params as Record<string, unknown>] : []));
    return { page, calls };
  };

  const send = async (page: Page, text: string) => {
    const box = page.locator(".composer-input");
    await box.fill(text);
    await box.press("Enter");
    await page.locator(".transcript-bubble-assistant", { hasText: `Done: ${text}` }).waitFor();
  };

  it("approves an external call and declines a memory note, each answered once", async () => {
    const { page, calls } = await open(["reply"]);
    await send(page, "approve:extension_call");
    const call = page.locator(".cards-approval[data-kind=extension_call]");
    await call.locator("pre", { hasText: "Publish the launch note" }).waitFor();
    await call.getByRole("button", { name: "Confirm this call" }).dblclick();
    await call.waitFor({ state: "detached" });

    await send(page, "approve:memory_promote");
    const memory = page.locator(".cards-approval[data-kind=memory_promote]");
    await memory.getByRole("button", { name: "Not now" }).click();
    await memory.waitFor({ state: "detached" });
    expect(calls("workspace.approval.respond").map((params) => params.approved)).toEqual([true, false]);
  });

  it("creates a colleague from its card with the edited name", async () => {
    const { page, calls } = await open(["reply"]);
    await send(page, "approve:agent_create:Nora Lee");
    const card = page.locator(".cards-approval[data-kind=agent_create]");
    await card.getByLabel("Name").fill("Nora Lindqvist");
    await card.getByRole("button", { name: "Confirm new colleague" }).click();
    await card.waitFor({ state: "detached" });
    await page.locator(".main-sidebar, aside", { hasText: "Nora Lindqvist" }).first().waitFor();
    const [answer] = calls("workspace.approval.respond");
    expect(answer).toMatchObject({ approved: true, draft: { displayName: "Nora Lindqvist", runtimeId: "codex", permissionTier: "controlled" } });
  });

  it("creates a group from its card", async () => {
    const { page, calls } = await open(["reply"]);
    await send(page, "approve:group_create:Launch crew");
    const card = page.locator(".cards-approval[data-kind=group_create]");
    await card.getByRole("button", { name: "Create group" }).click();
    await card.waitFor({ state: "detached" });
    await page.locator(".main-sidebar", { hasText: "Launch crew" }).waitFor();
    expect(calls("workspace.approval.respond")).toEqual([expect.objectContaining({ approved: true })]);
  });

  it("answers a blocking question once and the task goes on", async () => {
    const { page, calls } = await open(["reply"]);
    await send(page, "ask:Which launch day?|Friday|Monday");
    const card = page.locator(".cards-question");
    await card.getByRole("button", { name: "Friday" }).click();
    await page.locator(".transcript-bubble-assistant", { hasText: "Done: Friday" }).waitFor();
    await card.waitFor({ state: "detached" });
    expect(calls("workspace.session.answer")).toHaveLength(1);
  });

  it("waits out a start cooldown before the retry can be clicked, then retries once", async () => {
    const { page, calls } = await open(["cooldown_spawn_failed", "reply"]);
    await page.locator(".composer-input").fill("Start the digest");
    await page.locator(".composer-input").press("Enter");
    const card = page.locator(".cards-recovery");
    await card.locator(".cards-cooldown", { hasText: "Retry is available in" }).waitFor();
    const retry = card.getByRole("button", { name: "Retry this turn" });
    expect(await retry.isDisabled()).toBe(true);
    await card.locator(".cards-cooldown").waitFor({ state: "detached", timeout: 6_000 });
    expect(calls("workspace.session.resume")).toHaveLength(0);
    await retry.click();
    await page.locator(".transcript-bubble-assistant", { hasText: "Done:" }).last().waitFor();
    await card.waitFor({ state: "detached" });
    expect(calls("workspace.session.resume")).toHaveLength(1);
  });

  it.runIf(SHOTS).each([
    ["light", { colorScheme: "light" as const }],
    ["dark", { colorScheme: "dark" as const }],
    ["zh", { locale: "zh-CN" }],
  ])("screenshots of each card (%s)", async (name, options) => {
    const { page } = await open([...Array(8).fill("reply"), "block_runtime_auth_required"], options);
    for (const kind of ["agent_create", "group_create", "schedule_create", "extension_call", "instruction_update", "memory_promote"]) {
      await send(page, `approve:${kind}`);
    }
    const cards = page.locator(".cards-approval");
    for (let i = 0; i < 6; i += 1) await cards.nth(i).screenshot({ path: `${SHOTS}/card-${name}-${i}.png` });
    await send(page, "ask-async:Which chart style do you prefer?|Bars|Lines");
    await page.locator(".cards-async").screenshot({ path: `${SHOTS}/card-${name}-async.png` });
    await send(page, "ask-budget_warning:This task is near its budget limit. Continue from the saved point within the original remaining allowance? Your answer will not reset the budget.|Continue|Stop");
    const question = page.locator(".cards-question");
    await question.screenshot({ path: `${SHOTS}/card-${name}-question.png` });
    await question.locator(".cards-options button").first().click();
    const recovery = page.locator(".cards-recovery");
    await recovery.locator("summary").click();
    await recovery.screenshot({ path: `${SHOTS}/card-${name}-recovery.png` });
  });
});
