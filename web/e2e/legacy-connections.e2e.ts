// The settings dialog's connections and phone pages against the stand-in
// `tavo serve`: the chat-bot gateways with the WeChat QR login and the Feishu
// credential, and the phone sign-in, pairing and published sessions.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { LegacyEngineHome } from "./support/legacyEngine";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

const READY_MS = 20_000;
const SHOTS = process.env.TAVO_SCREENSHOTS ?? "";

const framesOf = (home: LegacyEngineHome, method: string) => home.frames().filter((frame) => frame.message?.method === method);
const paramsOf = (home: LegacyEngineHome, method: string) => framesOf(home, method).map((frame) => frame.message?.params as Record<string, unknown>);

async function openSection(page: Page, section: string) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
  await page.keyboard.press("Control+,");
  await page.click(`.settings-nav-item[data-section=${section}]`);
}

async function until(check: () => boolean, what: string, timeoutMs = 10_000) {
  const deadline = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const gateways = (login?: string[]) => ({ legacy: { connections: login ? { gatewayLogin: login } : {} } });

describe.skipIf(!fakeEngineExe)("the connections and phone pages", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("tells an engine without gateway status to update, and a personal Space to pick a company", async () => {
    const { page } = await suite.openLegacy({ legacy: { capabilities: { methods: { withhold: ["settings.gateways.list"] } } } });
    await openSection(page, "connections");
    await page.getByText("Update the bundled Tavo engine to see bot connection status here.").waitFor();
    await page.getByText("Select a company Space").waitFor();
    expect(await page.locator(".connections-gateway").count()).toBe(0);
    expect(await page.getByText("Mailbox & main Bot").count()).toBe(0);
  });

  it("clears the Feishu inputs before saving and sends the trimmed App ID", async () => {
    const { page, home } = await suite.openLegacy(gateways());
    await openSection(page, "connections");
    await page.fill("#feishu-app-id", "  cli_abcd1234  ");
    await page.fill("#feishu-app-secret", "s3cret-value");
    await page.getByRole("button", { name: "Save privately" }).click();
    expect(await page.inputValue("#feishu-app-id")).toBe("");
    expect(await page.inputValue("#feishu-app-secret")).toBe("");
    await page.getByText("Feishu credential saved.", { exact: false }).waitFor();
    expect(paramsOf(home, "settings.gateways.credentials.save")).toEqual([{ platform: "feishu", appId: "cli_abcd1234", appSecret: "s3cret-value", domain: "feishu" }]);
    await page.getByText("Stored by Tavo ✓").waitFor();
  });

  it("links WeChat from its QR code to the confirmed panel", async () => {
    const { page } = await suite.openLegacy(gateways());
    await openSection(page, "connections");
    await page.getByRole("button", { name: "Log in again" }).click();
    await page.locator("img[data-qr=weixin-login]").waitFor();
    await page.getByText("WeChat linked").waitFor();
    expect(await page.getByRole("button", { name: "Try again" }).count()).toBe(0);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-connections-weixin.png` });
  });

  it("cancels a scanned login when the page closes", async () => {
    const { page, home } = await suite.openLegacy(gateways(["waiting", "scanned"]));
    await openSection(page, "connections");
    await page.getByRole("button", { name: "Log in again" }).click();
    await page.getByText("Scanned — confirm on your phone").waitFor();
    await page.click(".legacy-settings-close");
    await page.locator(".legacy-settings-dialog").waitFor({ state: "detached" });
    await until(() => framesOf(home, "settings.gateways.login.cancel").length === 1, "the login cancel");
    expect(paramsOf(home, "settings.gateways.login.cancel")[0]).toEqual({ platform: "weixin", id: "login-1" });
  });

  it("offers a fresh code after a timed-out login and polls no more", async () => {
    const { page, home } = await suite.openLegacy(gateways(["waiting", "timed-out"]));
    await openSection(page, "connections");
    await page.getByRole("button", { name: "Log in again" }).click();
    await page.getByText("QR code timed out").waitFor();
    await page.getByRole("button", { name: "Try again" }).waitFor();
    const polls = framesOf(home, "settings.gateways.login.status").length;
    // Two list refreshes later, no further status request has gone out.
    for (let round = 0; round < 2; round += 1) {
      const lists = framesOf(home, "settings.gateways.list").length;
      await page.getByRole("button", { name: "Refresh", exact: true }).click();
      await until(() => framesOf(home, "settings.gateways.list").length > lists, "a list refresh");
    }
    expect(framesOf(home, "settings.gateways.login.status").length).toBe(polls);
  });

  it("signs this desktop in by its QR code and then offers pairing", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { connections: { signedIn: false } } });
    await openSection(page, "mobile");
    await page.getByText("Sign in this Desktop before the encrypted Mobile connection can start.").waitFor();
    await page.getByRole("button", { name: "Sign in with Tavo Mobile" }).click();
    await page.locator("img[data-qr=sign-in]").waitFor();
    await page.getByText("Device key · 1E2F3A4B").waitFor();
    await page.getByText("Desktop signed in", { exact: true }).waitFor();
    await page.getByRole("button", { name: "Create pairing QR" }).waitFor();
    expect(framesOf(home, "mobile.authorization.status").length).toBeGreaterThanOrEqual(2);
  });

  it("refuses a malformed pairing invitation without drawing a QR code", async () => {
    const { page } = await suite.openLegacy({ legacy: { connections: { pairingInvitation: "expiryMs" } } });
    await openSection(page, "mobile");
    await page.getByRole("button", { name: "Create pairing QR" }).click();
    await page.getByText("Tavo returned an invalid pairing invitation").waitFor();
    expect(await page.locator("img[data-qr]").count()).toBe(0);
  });

  it("confirms the exact phone that scanned the pairing code", async () => {
    const { page, home } = await suite.openLegacy({});
    await openSection(page, "mobile");
    await page.getByRole("button", { name: "Create pairing QR" }).click();
    await page.locator("img[data-qr=pairing]").waitFor();
    await page.getByText("Device key · 9C4E2A7F").waitFor();
    await page.getByRole("button", { name: "Allow this phone" }).click();
    await page.getByText("Phone paired").waitFor();
    const challengeId = paramsOf(home, "mobile.pairing.status")[0]!.challengeId;
    expect(paramsOf(home, "mobile.pairing.decide")).toEqual([{ challengeId, approved: true }]);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-mobile-paired.png` });
  });

  it("publishes a session read-only and turns terminal view on with terminal control", async () => {
    const { page, home } = await suite.openLegacy({});
    await openSection(page, "mobile");
    const session = page.locator("[data-session=rt-api]");
    await session.getByRole("button", { name: "Allow on phone" }).click();
    await session.getByText("On phone").waitFor();
    const readOnly = { read: true, submit: false, interrupt: false, approve: false, terminalObserve: false, terminalControl: false };
    expect(paramsOf(home, "mobile.publications.publish")).toEqual([{ sessionId: "rt-api", capabilities: readOnly }]);
    // The box follows the engine's answer, so it is clicked rather than checked.
    await session.getByLabel("Control terminal").click();
    await until(() => framesOf(home, "mobile.publications.publish").length === 2, "the second publish");
    expect(paramsOf(home, "mobile.publications.publish")[1]).toEqual({ sessionId: "rt-api", capabilities: { ...readOnly, terminalObserve: true, terminalControl: true } });
    await expect.poll(() => session.getByLabel("View terminal").isChecked()).toBe(true);
    expect(await page.locator("[data-session=cl-notes]").getByLabel("Send & interrupt").count()).toBe(0);
  });
});

const company = (connections: object = {}) => ({ legacy: { organization: true, connections } });

async function openCompanyConnections(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready] .legacy-window", { timeout: READY_MS });
  await page.click(".legacy-space-trigger");
  await page.getByRole("menuitemradio", { name: /Northwind Research/ }).click();
  await expect.poll(() => page.textContent(".legacy-space-trigger")).toContain("Northwind Research");
  await page.waitForSelector(".legacy-shield", { state: "detached" });
  await page.keyboard.press("Control+,");
  await page.click(".settings-nav-item[data-section=connections]");
  await page.getByText("Northwind main Bot · main").waitFor();
}

type Input = Record<string, unknown>;
const inputsOf = (home: LegacyEngineHome, method: string, operation: string) =>
  paramsOf(home, method)
    .filter((params) => params.operation === operation)
    .map((params) => params.input as Input);

describe.skipIf(!fakeEngineExe)("the company mailbox and Desk", () => {
  const suite = engineSuite(SHOTS ? { screenshots: SHOTS } : {});

  it("binds a mailbox typed in capitals with the listed connection's revision and clears the password", async () => {
    const { page, home } = await suite.openLegacy(company());
    await openCompanyConnections(page);
    const form = page.locator("[data-form=mailbox-bind]");
    const bind = async (address: string) => {
      await form.getByLabel("Exact mailbox address").fill(address);
      await form.getByLabel("IMAP host", { exact: true }).fill("imap.x.com");
      await form.getByLabel("SMTP host", { exact: true }).fill("smtp.x.com");
      await form.getByLabel("Client authorization code or password").fill("app-password-1");
      await form.getByRole("button", { name: "Verify & bind on this host" }).click();
      await page.getByText("Mailbox verified and paused. Enable it to receive new mail.").waitFor();
    };
    await bind("ops@x.com");
    await page.locator("[data-mailbox='ops@x.com']").waitFor();
    await bind("Ops@X.com");
    expect(await form.getByLabel("Client authorization code or password").inputValue()).toBe("");
    const binds = inputsOf(home, "mail.command", "bind");
    expect(binds.map((input) => [input.mailbox, input.expectedRevision])).toEqual([
      ["ops@x.com", 0],
      ["Ops@X.com", 1],
    ]);
    expect(binds.every((input) => typeof input.requestKey === "string" && !String(input.requestKey).includes("app-password"))).toBe(true);
  });

  it("retries a failed dispatch with the same request key", async () => {
    const { page, home } = await suite.openLegacy(company({ failFirstCreate: true }));
    await openCompanyConnections(page);
    const form = page.locator("[data-form=dispatch]");
    await form.getByLabel("Task title").fill("Trace the export stall");
    await form.getByLabel("Worker").selectOption("agent-builder");
    await form.getByLabel("Reviewer").selectOption("agent-checker");
    await form.getByRole("button", { name: "Dispatch task" }).click();
    await page.getByText("Desk is busy; try again").waitFor();
    await form.getByRole("button", { name: "Dispatch task" }).click();
    await page.getByText("Task dispatched; awaiting its designated Agent").waitFor();
    const creates = inputsOf(home, "desk.taskbus.request", "tasks.create");
    expect(creates).toHaveLength(2);
    expect(creates[1]!.requestKey).toBe(creates[0]!.requestKey);
    expect(await form.getByLabel("Task title").inputValue()).toBe("");
  });

  it("refuses changes in an offline copy", async () => {
    const { page, home } = await suite.openLegacy(company({ deskOffline: true }));
    await openCompanyConnections(page);
    await page.getByText("Viewing a private offline copy").waitFor();
    const form = page.locator("[data-form=dispatch]");
    await form.getByLabel("Task title").fill("Anything");
    await form.getByLabel("Worker").selectOption("agent-builder");
    await form.getByLabel("Reviewer").selectOption("agent-checker");
    await form.getByRole("button", { name: "Dispatch task" }).click();
    await page.getByText("This is an offline copy. Reconnect to Desk before making changes.").waitFor();
    expect(inputsOf(home, "desk.taskbus.request", "tasks.create")).toHaveLength(0);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/legacy-connections-offline.png`, fullPage: true });
  });
});
