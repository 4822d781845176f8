// A conversation against the fake engine's scripted turns: the streamed
// draft becomes the answer, a slow turn shows the waiting line and its hint
// and stops, a runtime failure shows its card and record, "/continue" resumes.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const CAPABILITIES = [
  "workspace.v1",
  "workspace.i18n.v1",
  "workspace.message-timing.v1",
  "workspace.assistant-preview.v1",
  "workspace.runtime-stage-events.v1",
];

const SHOTS = process.env.TAVO_SCREENSHOT_DIR;

describe.skipIf(!fakeEngineExe)("conversation", () => {
  const suite = engineSuite();

  const open = async (turns: string[], options: { locale?: string; colorScheme?: "light" | "dark" } = {}) => {
    const { page, home } = await suite.connect({ capabilities: CAPABILITIES, turns }, options);
    await page.locator(".transcript [data-find-bubble]").first().waitFor();
    const methods = () => home.frames().map((frame) => frame.message?.method);
    return { page, methods };
  };

  const send = async (page: Page, text: string) => {
    const box = page.locator(".composer-input");
    await box.fill(text);
    await box.press("Enter");
  };

  const lastAnswer = (page: Page) => page.locator(".transcript-assistant .transcript-bubble-assistant").last();

  it("streams a draft that becomes the answer, with its tool work and timing", async () => {
    const { page, methods } = await open(["reply"]);
    await send(page, "Plan the launch");
    await page.locator(".transcript-bubble-draft", { hasText: "Working" }).waitFor();
    await lastAnswer(page).filter({ hasText: "Done: Plan the launch" }).waitFor();
    await page.locator(".transcript-bubble-draft").waitFor({ state: "detached" });
    await page.locator(".wait-line").waitFor({ state: "detached" });
    expect(await page.locator(".composer-input").inputValue()).toBe("");
    const chip = page.locator(".transcript-assistant .timing-chip").last();
    expect(await chip.getAttribute("aria-label")).toMatch(/^Message timing · \d+\.\ds$/);
    await chip.click();
    await page.locator(".timing-popover", { hasText: "Tools" }).waitFor();
    expect(await page.locator(".timing-popover").textContent()).toContain("1 observed");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/conversation-answer.png` });
    await page.keyboard.press("Escape");
    expect(methods().filter((method) => method === "workspace.session.send")).toHaveLength(1);
  });

  it("shows the waiting line of a slow start, then its hint, and Stop ends the run", async () => {
    const { page, methods } = await open(["slow_start"]);
    await send(page, "Take your time");
    const line = page.locator(".wait-line");
    await line.locator(".wait-phase", { hasText: "Tavo · Starting codex" }).waitFor();
    await line.locator(".wait-hint", { hasText: "Starting codex; the first launch can take longer." }).waitFor();
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/conversation-waiting.png` });
    await line.getByRole("button", { name: "Stop" }).click();
    await line.waitFor({ state: "detached" });
    expect(methods()).toContain("workspace.session.cancel");
    // The stopped attempt keeps its record: a chip with the time it ran.
    expect(await page.locator(".transcript-orphan-chip .timing-chip").last().getAttribute("aria-label")).toMatch(/^Message timing · \d+\.\ds$/);
  });

  it("shows a runtime failure with its repairs and record, and /continue resumes without sending", async () => {
    const { page, methods } = await open(["network_failure", "reply"], { locale: "zh-CN", colorScheme: "dark" });
    await send(page, "发布说明");
    const failure = page.locator(".wait-failure");
    await failure.waitFor();
    const details = page.locator(".stage-details");
    await details.waitFor();
    expect(await details.locator("code").first().textContent()).toBe("runtime_network");
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/conversation-failure-zh.png` });
    const sendsBefore = methods().filter((method) => method === "workspace.session.send").length;

    await send(page, "/continue");
    await lastAnswer(page).filter({ hasText: "Done: /continue" }).waitFor();
    expect(methods()).toContain("workspace.session.resume");
    expect(methods().filter((method) => method === "workspace.session.send")).toHaveLength(sendsBefore);
    // The resume adds no message of the user's.
    expect(await page.locator(".transcript-bubble-user", { hasText: "/continue" }).count()).toBe(0);
    await failure.waitFor({ state: "detached" });
  });
});
