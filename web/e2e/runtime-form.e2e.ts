// A colleague's runtime form against the fake engine: an updated engine file
// runs only after the user confirms its fingerprint, keeping the separate
// sign-in it had. Screenshots are kept under test-results/.
import path from "node:path";
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { engineSuite, paramsOf, sent } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const SCREENSHOTS = path.resolve(import.meta.dirname, "../test-results");
const CAPABILITIES = ["workspace.v1", "workspace.i18n.v1", "workspace.message-timing.v1", "workspace.runtime-form.v1", "workspace.runtime-permissions.v1"];

async function openPanel(page: Page, name: string, part = ".runtime-form") {
  await page.locator(".roster-row").filter({ has: page.locator(".roster-row-name", { hasText: name }) }).click();
  await page.locator(".main-title", { hasText: name }).waitFor();
  await page.keyboard.press("Control+i");
  const form = page.locator(part);
  await form.waitFor();
  return form;
}

describe.skipIf(!fakeEngineExe)("Colleague runtime form", () => {
  const suite = engineSuite({ screenshots: SCREENSHOTS });

  const open = async (options: { locale?: string; colorScheme?: "light" | "dark" } = {}, capabilities = CAPABILITIES, scenario: object = {}) => {
    const { page, home } = await suite.connect({ capabilities, ...scenario }, options);
    await page.locator(".main-sidebar-name", { hasText: "Studio" }).waitFor();
    page.setDefaultTimeout(8000);
    return { page, home };
  };

  it("changes a colleague's engine to an updated file only after confirming its fingerprint", async () => {
    const { page, home } = await open();
    const form = await openPanel(page, "Mira");
    await form.getByText("Saved", { exact: true }).waitFor();
    await page.screenshot({ path: path.join(SCREENSHOTS, "runtime-form-en-light.png") });

    await form.getByLabel("Engine", { exact: true }).selectOption("claude");
    await form.getByText("Updated to 2.3.1. Click Apply to confirm and use it.").waitFor();
    await form.getByText("Until you apply, Mira keeps working with Codex.").waitFor();
    await form.getByLabel("Thinking effort").selectOption("high");
    await form.getByRole("button", { name: "Apply" }).click();

    const dialog = page.getByRole("dialog", { name: "Claude Code was updated. Keep using it?" });
    await dialog.getByText("/usr/local/bin/claude").waitFor();
    // Claude was signed in separately before its update, so that stays preset.
    await dialog.getByText("Sign-in method").click();
    expect(await dialog.getByLabel("Sign in separately inside Tavo").isChecked()).toBe(true);
    expect(sent(home, "workspace.agents.applyRuntimeForm")).toHaveLength(0);
    await page.screenshot({ path: path.join(SCREENSHOTS, "runtime-form-confirm-en-light.png") });
    await dialog.getByRole("button", { name: "Confirm and apply" }).click();
    await dialog.waitFor({ state: "detached" });

    expect(paramsOf(sent(home, "workspace.agents.applyRuntimeForm")[0])).toMatchObject({
      runtimeId: "claude",
      confirm: { fingerprint: "fp-claude-2.3.1", loginSource: "isolated" },
      model: { modelId: "gpt-large", effort: "high" },
    });
    await form.getByText("Applied. It takes effect from the next message.").waitFor();
    // Once confirmed, the same file needs no confirmation again.
    await form.getByText("Available", { exact: true }).waitFor();
  });

  it.each([
    { options: { colorScheme: "dark" as const }, theme: "dark", engine: "Engine", status: "Updated to 2.3.1. Click Apply to confirm and use it.", name: "runtime-form-en-dark.png" },
    { options: { locale: "zh-CN" }, theme: "light", engine: "引擎", status: "已更新到 2.3.1。点击“应用”确认并使用。", name: "runtime-form-zh-light.png" },
  ])("shows the form with its texts in the page's language and theme ($name)", async ({ options, theme, engine, status, name }) => {
    const { page } = await open(options);
    const form = await openPanel(page, "Mira");
    await form.getByLabel(engine, { exact: true }).selectOption("claude");
    await form.getByText(status).waitFor();
    await form.locator(".settings-chip").first().waitFor();
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe(theme);
    await page.screenshot({ path: path.join(SCREENSHOTS, name) });
    await page.close();
  });

  it("keeps the older runtime access for a Core without the form: a model is applied with the list's revision", async () => {
    const { page, home } = await open({}, CAPABILITIES.filter((capability) => capability !== "workspace.runtime-form.v1"));
    await openPanel(page, "Mira", ".runtime-access");
    const card = page.getByRole("group", { name: "This Tavo colleague's model" });
    await card.getByLabel("Model", { exact: true }).selectOption("gpt-large");
    await card.getByLabel("Reasoning effort").selectOption("low");
    await page.screenshot({ path: path.join(SCREENSHOTS, "runtime-access-en-light.png") });
    await card.getByRole("button", { name: "Apply model" }).click();
    await page.locator(".inspector-facts dd", { hasText: "Large" }).waitFor();
    expect(paramsOf(sent(home, "workspace.runtime.selectModel")[0])).toMatchObject({ runtimeId: "codex", modelId: "gpt-large", effort: "low", expectedRevision: 1 });
  });

  it("keeps the partial result when switching to Pi succeeds and choosing its model fails", async () => {
    const failing = { methods: { "workspace.connection.select": { error: { code: -32000, message: "Connection revision changed" } } } };
    const { page, home } = await open({}, [...CAPABILITIES, "workspace.connection-models.v1"], failing);
    const form = await openPanel(page, "Mira");
    await form.getByLabel("Engine", { exact: true }).selectOption("pi");
    await form.getByLabel("Model", { exact: true }).selectOption("local-small");
    await form.getByRole("button", { name: "Apply" }).click();
    await page.getByRole("dialog", { name: "Switch Mira to Pi · built-in?" }).getByRole("button", { name: "Confirm and apply" }).click();
    await form.getByText("The engine changed, but the model was not saved:", { exact: false }).waitFor();
    expect(paramsOf(sent(home, "workspace.agents.applyRuntimeForm")[0])).toMatchObject({ runtimeId: "pi" });
    expect(paramsOf(sent(home, "workspace.connection.select")[0])).toMatchObject({ modelId: "local-small" });
    await page.locator(".main-subtitle", { hasText: "pi" }).waitFor();
  });
});
