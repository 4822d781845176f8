// The older interface finding, starting and restarting its engine against
// the fake `tavo serve`, and the desktop update notice with a mocked updater.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";
import type { LegacyEngineHome } from "./support/legacyEngine";
import { nativeCalls } from "./support/shellPage";

const READY_MS = 20_000;

const framesOf = (home: LegacyEngineHome, method: string) => home.frames().filter((frame) => frame.message?.method === method);

async function startFromCard(page: Page) {
  await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: READY_MS });
  await page.waitForSelector(".legacy-root[data-engine-phase=ready]", { timeout: READY_MS });
}

async function commandCount(page: Page, command: string): Promise<number> {
  return (await nativeCalls(page)).filter((call) => call.command === command).length;
}

describe.skipIf(!fakeEngineExe)("the older interface's engine lifecycle", () => {
  const suite = engineSuite();

  it("starts the bundled engine from a card and becomes ready with its version and route", async () => {
    const { page, home } = await suite.openLegacy();
    await page.waitForSelector(".legacy-boot-card");
    expect(await page.locator(".legacy-boot-card h2").allTextContents()).toEqual(["Just chat", "Open a project"]);
    await startFromCard(page);
    expect(await page.textContent("[data-engine-version]")).toBe("1.2.0");
    expect(await page.textContent("[data-engine-route]")).toBe("openai:gpt-5");
    const record = JSON.parse(home.readDiscovery()!) as { token: string };
    const hellos = framesOf(home, "initialize");
    expect(hellos).toHaveLength(1);
    expect((hellos[0]!.message!.params as { token: string }).token).toBe(record.token);
    expect(await page.locator(".legacy-engine-banner").count()).toBe(0);
  });

  it("refuses an engine whose record names another process than the one started", async () => {
    const { page } = await suite.openLegacy({ recordPid: process.pid });
    await page.click(".legacy-boot-card[data-intent=project] button");
    await page.waitForSelector(".legacy-boot-details", { timeout: READY_MS });
    expect(await page.getAttribute(".legacy-root", "data-engine-phase")).toBe("no-server");
    expect(await page.textContent(".legacy-boot-details pre")).toContain("tavo serve did not come up. Log tail:\nfake engine: tavo serve listening");
  }, 30_000);

  it("shows the lost cards when the engine dies, and starts again from them", async () => {
    const { page, home } = await suite.openLegacy();
    await startFromCard(page);
    const { pid } = JSON.parse(home.readDiscovery()!) as { pid: number };
    process.kill(pid, "SIGKILL");
    await page.waitForSelector(".legacy-root[data-engine-phase=lost]");
    expect(await page.locator(".legacy-boot-card").count()).toBe(2);
    expect(await page.textContent(".legacy-boot-status")).toBe("lost connection to tavo serve");
    await page.click(".legacy-boot-links button");
    await page.waitForSelector(".legacy-root[data-engine-phase=no-server]");
    await startFromCard(page);
    expect(framesOf(home, "initialize")).toHaveLength(2);
  });

  it("restarts an older engine onto the bundled one from the banner", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { version: "1.1.9" } });
    await startFromCard(page);
    expect(await page.textContent(".legacy-engine-banner strong")).toBe("Desktop and task engine do not match");
    expect(await page.textContent(".legacy-engine-banner span")).toContain("1.1.9 → 1.2.0");
    const before = JSON.parse(home.readDiscovery()!) as { pid: number };
    home.writeScenario({});
    await page.click(".legacy-engine-banner button");
    await page.waitForFunction(() => document.querySelector("[data-engine-version]")?.textContent === "1.2.0", undefined, { timeout: READY_MS });
    expect(framesOf(home, "server.shutdown")).toHaveLength(1);
    expect(await commandCount(page, "start_serve")).toBe(2);
    const after = JSON.parse(home.readDiscovery()!) as { pid: number };
    expect(after.pid).not.toBe(before.pid);
    expect(await page.locator(".legacy-engine-banner").count()).toBe(0);
  }, 40_000);

  it("lists a busy task, stops it, then switches to the bundled engine", async () => {
    const { page, home } = await suite.openLegacy({ legacy: { version: "1.1.9", busy: [{ title: "Draft the launch note" }] } });
    await startFromCard(page);
    await page.waitForSelector(".legacy-engine-banner button >> text=Review running task");
    await page.click(".legacy-engine-banner button");
    await page.waitForSelector(".legacy-engine-blocker");
    expect(await page.textContent(".legacy-engine-blocker .dialog-title")).toBe("A running task is blocking the engine switch");
    expect(await page.textContent(".legacy-engine-task strong")).toBe("Draft the launch note");
    expect(await page.textContent(".legacy-engine-task span")).toBe("Personal · Conversation · Working");
    home.writeScenario({});
    await page.click(".legacy-engine-task button >> text=Stop task");
    await page.waitForSelector(".legacy-engine-blocker .dialog-title >> text=The blocking work has ended");
    expect(framesOf(home, "session.interrupt")).toHaveLength(1);
    await page.click(".legacy-engine-blocker button >> text=Use bundled engine");
    await page.waitForFunction(() => document.querySelector("[data-engine-version]")?.textContent === "1.2.0", undefined, { timeout: READY_MS });
    expect(framesOf(home, "server.shutdown").length).toBe(2);
  }, 40_000);

  it("says the engine still has work when it refuses the switch with no task of ours running", async () => {
    const { page } = await suite.openLegacy({
      legacy: { version: "1.1.9" },
      methods: { "server.shutdown": { error: { code: -32002, message: "busy" } } },
    });
    await startFromCard(page);
    await page.click(".legacy-engine-banner button");
    await page.waitForSelector(".legacy-engine-error");
    expect(await page.textContent(".legacy-engine-error")).toBe(
      "Tavo Engine still has work or a pending approval according to Serve. Wait for it to finish, then retry the switch.",
    );
    expect(await page.locator(".legacy-engine-blocker").count()).toBe(0);
  });
});

describe("the desktop update notice", () => {
  const suite = engineSuite();
  const offer = { rid: 7, currentVersion: "1.2.1", version: "1.3.0", date: null, body: null, rawJson: {} };

  it("puts the offered version off for a day with Later", async () => {
    const { page } = await suite.openLegacy({}, { extraScript: { desktop_check_update: { answer: offer } } });
    await page.waitForSelector(".legacy-update-notice");
    expect(await page.textContent(".legacy-update-title")).toBe("A new Tavo is ready");
    expect(await page.textContent(".legacy-update-label")).toBe("Tavo Desktop update v1.3.0");
    await page.click(".legacy-update-notice button >> text=Later");
    expect(await page.locator(".legacy-update-notice").count()).toBe(0);
    const stored = await page.evaluate(() => localStorage.getItem("tavo.desktopUpdateSnooze"));
    const snooze = JSON.parse(stored!) as { version: string; until: number };
    expect(snooze.version).toBe("1.3.0");
    expect(snooze.until - Date.now()).toBeGreaterThan(86_000_000);
  });

  it("downloads with progress and retries a failed restart without installing again", async () => {
    const { page } = await suite.openLegacy({}, {
      extraScript: {
        desktop_check_update: { answer: offer },
        "plugin:updater|download": { hold: true },
        restart_after_update: [{ reject: "update restart marker is not a regular file" }, { answer: null }],
      },
    });
    await page.click(".legacy-update-notice button >> text=Download update");
    await page.waitForFunction(() => globalThis.__TAVO_NATIVE_MOCK__!.commands().includes("plugin:updater|download"));
    await page.evaluate(() => {
      const call = globalThis.__TAVO_NATIVE_MOCK__!.calls.find((each) => each.command === "plugin:updater|download")!;
      const bridge = globalThis.__TAVO_DESKTOP__ as unknown as { deliver(id: number, payload: unknown): void };
      bridge.deliver(call.args.onEvent as number, { event: "Started", data: { contentLength: 400 } });
      bridge.deliver(call.args.onEvent as number, { event: "Progress", data: { chunkLength: 100 } });
    });
    await page.waitForSelector(".legacy-update-progress[aria-valuenow='25']");
    expect(await page.textContent(".legacy-update-title")).toBe("Downloading the update");
    await page.evaluate(() => globalThis.__TAVO_NATIVE_MOCK__!.release("plugin:updater|download", { answer: 3 }));
    await page.waitForSelector(".legacy-update-title >> text=Update ready");

    await page.click(".legacy-update-notice button >> text=Restart now");
    await page.waitForSelector(".legacy-update-notice[data-tone=error]");
    expect(await page.textContent(".legacy-update-notice")).toContain("update restart marker is not a regular file");
    // The engine retired for the update was started again.
    await page.waitForSelector(".legacy-root[data-engine-phase=ready]", { timeout: READY_MS });
    await page.click(".legacy-update-notice button >> text=Restart now");
    await expect.poll(() => commandCount(page, "restart_after_update")).toBe(2);
    expect(await commandCount(page, "plugin:updater|install")).toBe(1);
  });
});
