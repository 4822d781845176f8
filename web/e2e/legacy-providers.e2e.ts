// "Models & connections" in the older interface against the fake `tavo
// serve`: adding, testing, removing and ordering personal connections,
// enterprise enrolment, the vision-first route and an engine too old for it.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";

const READY_MS = 20_000;

const paramsOf = (home: LegacyEngineHome, method: string) =>
  home
    .frames()
    .filter((frame) => frame.message?.method === method)
    .map((frame) => frame.message?.params as Record<string, unknown>);

async function openSettings(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
  await page.keyboard.press("Control+,");
}

async function openProviders(page: Page) {
  await openSettings(page);
  await page.waitForSelector(".provider-settings", { timeout: READY_MS });
}

const detail = (page: Page) => page.locator(".provider-side .provider-detail");
const errorLine = (page: Page) => page.locator(".provider-error");
const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });

async function startAdding(page: Page, provider: string, name: string, key: string) {
  await button(page, "Add model connection").click();
  await detail(page).getByLabel("Choose connection").selectOption(provider);
  await detail(page).getByLabel("Connection name").fill(name);
  await detail(page).getByLabel("API key").fill(key);
}

describe.skipIf(!fakeEngineExe)("model connections in the older interface", () => {
  const suite = engineSuite();

  it("adds a connection in three steps and saves only after a verified test", async () => {
    const { page, home } = await suite.openLegacy();
    await openProviders(page);
    await startAdding(page, "deepseek", "DeepSeek work account", "sk-test-4321");
    await detail(page).getByText("Connection details").click();
    expect(await detail(page).getByLabel("Local connection ID").inputValue()).toBe("deepseek-work-account");
    expect(await button(page, "Add & use for new sessions").isDisabled()).toBe(true);
    expect(await button(page, "Save without switching").isDisabled()).toBe(true);
    await button(page, "Verify key & load models").click();
    await page.waitForSelector(".provider-steps li[data-step='3'][data-status=current]");
    await button(page, "Add & use for new sessions").click();
    await page.waitForSelector(".provider-success >> text=Connection saved and selected for new sessions");
    expect(paramsOf(home, "settings.providers.test")[0]).toMatchObject({ provider: "deepseek", apiKey: "sk-test-4321", activate: false });
    expect(paramsOf(home, "settings.providers.connections.create")).toEqual([
      expect.objectContaining({ id: "deepseek-work-account", label: "DeepSeek work account", provider: "deepseek", apiKey: "sk-test-4321", activate: true }),
    ]);
    // The new route reloads the Spaces.
    expect(paramsOf(home, "spaces.list").length).toBeGreaterThan(1);
    await page.waitForSelector(".provider-entry[data-connection=deepseek-work-account] >> text=In use");
  });

  it("leaves a plan unverified when its test lacks the chosen model", async () => {
    const { page } = await suite.openLegacy({ legacy: { providers: { testModels: ["qwen3.8-flash"] } } });
    await openProviders(page);
    await startAdding(page, "token-plan", "Plan", "sk-plan-1");
    await button(page, "Verify key & load models").click();
    await page.waitForSelector(".provider-error >> text=This model is not in the current API key's authorized catalog.");
    expect(await page.getAttribute(".provider-steps li[data-step='2']", "data-status")).toBe("current");
    expect(await button(page, "Save without switching").isDisabled()).toBe(true);
  });

  it("shows a create failure that repeats the key with the key redacted and the field empty", async () => {
    const failures = { "settings.providers.connections.create": "Provider refused key {secret}" };
    const { page } = await suite.openLegacy({ legacy: { providers: { failures } } });
    await openProviders(page);
    await startAdding(page, "deepseek", "Work", "sk-leak-999");
    await button(page, "Verify key & load models").click();
    await page.waitForSelector(".provider-steps li[data-step='3'][data-status=current]");
    await button(page, "Save without switching").click();
    await page.waitForSelector(".provider-error >> text=Provider refused key [redacted]");
    expect(await errorLine(page).textContent()).not.toContain("sk-leak-999");
    expect(await detail(page).getByLabel("API key").inputValue()).toBe("");
  });

  it("removes a connection through its dialog, which opens on Cancel and cancels on Escape", async () => {
    const connections = [{ id: "default", active: true }, { id: "spare", label: "Spare", provider: "deepseek", model: "deepseek-chat" }];
    const { page, home } = await suite.openLegacy({ legacy: { providers: { connections } } });
    await openProviders(page);
    await page.click(".provider-entry[data-connection=spare]");
    await button(page, "Remove connection").click();
    await page.waitForSelector(".provider-remove-dialog");
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("Cancel");
    await page.keyboard.press("Escape");
    expect(await page.locator(".provider-remove-dialog").count()).toBe(0);
    expect(paramsOf(home, "settings.providers.connections.remove")).toEqual([]);
    await button(page, "Remove connection").click();
    await page.locator(".provider-remove-dialog").getByRole("button", { name: "Remove connection" }).click();
    await page.waitForSelector(".provider-success >> text=Saved connection removed from this device.");
    expect(paramsOf(home, "settings.providers.connections.remove")).toEqual([expect.objectContaining({ id: "spare" })]);
    expect(await page.locator(".provider-entry[data-connection=spare]").count()).toBe(0);
  });

  it("moves connections in the fallback order and allows no fifth", async () => {
    const ids = ["a", "b", "c", "d", "e"];
    const connections = ids.map((id, index) => ({ id, label: `Connection ${id}`, active: index === 0 }));
    const { page, home } = await suite.openLegacy({ legacy: { providers: { connections, fallback: ["a", "b", "c", "d"] } } });
    await openProviders(page);
    await page.click(".provider-entry[data-connection=b]");
    await page.waitForSelector(".provider-fallback >> text=Priority 2");
    await button(page, "Move earlier").click();
    await page.waitForSelector(".provider-fallback >> text=Priority 1");
    expect(paramsOf(home, "settings.providers.failover.save")).toEqual([expect.objectContaining({ connectionIds: ["b", "a", "c", "d"] })]);
    await page.click(".provider-entry[data-connection=e]");
    expect(await button(page, "Allow as fallback").isDisabled()).toBe(true);
    await page.waitForSelector("text=Up to four saved connections can be authorized.");
  });

  it("refuses to send an enrolment code to plain HTTP on another host, and redacts a code the engine repeats", async () => {
    const { page, home } = await suite.openLegacy();
    await openProviders(page);
    await button(page, "Add enterprise").click();
    await detail(page).getByLabel("Connection name").fill("Acme");
    await detail(page).getByLabel("Tavo Control URL").fill("http://control.acme.example");
    await detail(page).getByLabel("One-time registration code").fill("WRONG-55");
    await button(page, "Save without switching").click();
    await page.waitForSelector(".provider-error >> text=HTTPS is required except for localhost.");
    expect(paramsOf(home, "settings.organizations.enroll")).toEqual([]);
    await detail(page).getByLabel("Tavo Control URL").fill("https://control.acme.example");
    await detail(page).getByLabel("One-time registration code").fill("WRONG-55");
    await button(page, "Save without switching").click();
    await page.waitForSelector(".provider-error >> text=[redacted]");
    expect(await errorLine(page).textContent()).not.toContain("WRONG-55");
    expect(paramsOf(home, "settings.organizations.enroll")).toEqual([expect.objectContaining({ id: "acme", code: "WRONG-55", gatewayUrl: "https://control.acme.example" })]);
  });

  it("switches to a valid enterprise connection on click, never to an expired one, and warns of an expiring token", async () => {
    const soon = new Date(Date.now() + 3_600_000).toISOString();
    const organizations = [
      { id: "old", label: "Old Corp", accessState: "expired" },
      { id: "acme", label: "Acme", accessState: "expiring", expiresAt: soon },
    ];
    const { page, home } = await suite.openLegacy({ legacy: { providers: { organizations } } });
    await openProviders(page);
    await page.click(".provider-entry[data-organization=old]");
    await page.waitForSelector(".provider-detail[data-detail=organization] >> text=Old Corp");
    await page.waitForSelector(".provider-detail >> text=Expired");
    expect(paramsOf(home, "settings.organizations.use")).toEqual([]);
    await page.click(".provider-entry[data-organization=acme]");
    await page.waitForSelector(".provider-success >> text=Organization switched.");
    expect(paramsOf(home, "settings.organizations.use")).toEqual([expect.objectContaining({ id: "acme" })]);
    await page.waitForSelector(".provider-settings [data-token=expiring] >> text=Expires soon");
    await page.click(".provider-entry[data-organization=old]");
    await button(page, "Re-enroll").click();
    await page.waitForSelector("text=Re-enroll enterprise access");
    expect(await page.locator(".provider-enroll-form").getByText("Connection details").count()).toBe(0);
    expect(paramsOf(home, "settings.organizations.use")).toHaveLength(1);
  });

  it("verifies and saves the vision-first route", async () => {
    const { page, home } = await suite.openLegacy();
    await openProviders(page);
    await page.getByLabel("Read every image with a dedicated model first").check();
    expect(await button(page, "Save image route").isDisabled()).toBe(true);
    await button(page, "Verify & load visual models").click();
    await page.waitForSelector(".provider-success >> text=Interface verified.");
    await button(page, "Save image route").click();
    await page.waitForSelector(".provider-success >> text=Image route saved.");
    expect(paramsOf(home, "settings.vision.test")).toEqual([expect.objectContaining({ source: "current" })]);
    expect(paramsOf(home, "settings.vision.save")).toEqual([expect.objectContaining({ enabled: true, source: "current", model: "gpt-5" })]);
  });

  it("shows only the update notice on an engine without the provider list", async () => {
    const { page } = await suite.openLegacy({ legacy: { capabilities: { methods: { withhold: ["settings.providers.list"] } } } });
    await openSettings(page);
    await page.waitForSelector("text=This Desktop build includes an engine that is too old for provider settings. Update Tavo Desktop and restart it.");
    expect(await page.locator(".provider-settings").count()).toBe(0);
  });

  it("names an older engine and a project pin, and removes the pin while a parent's remains", async () => {
    const scenario = { legacy: { version: "1.1.0", providers: { current: { profileSource: "pin" }, parentPin: true } } };
    const { page, home } = await suite.openLegacy(scenario);
    await openProviders(page);
    await page.waitForSelector(".provider-settings [role=alert] >> text=The running Tavo engine is older than this Desktop");
    expect(await button(page, "Restart engine").count()).toBe(1);
    expect(await page.textContent(".provider-route")).toContain("project override");
    await button(page, "Use global default here").click();
    await page.waitForSelector(".provider-success >> text=One project override was removed, but another parent-directory override still applies.");
    expect(paramsOf(home, "settings.profiles.unpin")).toHaveLength(1);
  });

  it("gives an engine with one personal profile the preset form, saving it as Personal", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { providers: { connections: false } } });
    await openProviders(page);
    await page.waitForSelector(".provider-detail[data-detail=preset]");
    expect(await page.textContent(".provider-group")).toContain("Update the bundled Tavo engine to save more than one personal connection.");
    expect(await button(page, "Add model connection").isDisabled()).toBe(true);
    await detail(page).getByLabel("API key").fill("sk-preset-1");
    await button(page, "Test connection").click();
    await page.waitForSelector(".provider-success >> text=This saved connection and model responded normally.");
    await button(page, "Save & switch to Personal").click();
    await page.waitForSelector(".provider-success >> text=Saved. New sessions use this connection");
    expect(paramsOf(home, "settings.providers.save")).toEqual([expect.objectContaining({ provider: "openai", model: "gpt-5", apiKey: "sk-preset-1", activatePersonal: true })]);
    expect(await detail(page).getByLabel("API key").inputValue()).toBe("");
  });

  it("enrolls an enterprise connection, switches to it and shows it in Groups", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { capabilities: { features: { add: ["collaboration.remote.v1"] } } } });
    await openProviders(page);
    await page.getByRole("button", { name: "Add your first enterprise connection" }).click();
    await detail(page).getByLabel("Tavo Control URL").fill("https://control.acme.example");
    await detail(page).getByText("Connection details").click();
    expect(await detail(page).getByLabel("Local connection ID").inputValue()).toBe("control.acme.example");
    await detail(page).getByLabel("Connection name").fill("Acme production");
    expect(await detail(page).getByLabel("Local connection ID").inputValue()).toBe("acme-production");
    await detail(page).getByLabel("One-time registration code").fill("TAVO-2468");
    await button(page, "Add & switch").click();
    // The window leaves the settings for the organization's board.
    await page.waitForSelector(".groups-organization[aria-current=page] >> text=Acme production", { timeout: READY_MS });
    expect(await page.locator("[role=dialog] .provider-settings").count()).toBe(0);
    expect(paramsOf(home, "settings.organizations.enroll")).toEqual([expect.objectContaining({ id: "acme-production", activate: true })]);
    await page.keyboard.press("Control+,");
    await page.waitForSelector(".provider-entry[data-organization=acme-production] >> text=In use", { timeout: READY_MS });
    expect(await page.textContent(".provider-route")).toContain("Acme production");
  });
});
