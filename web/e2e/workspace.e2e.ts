// The Workspace interface against the real fake engine over loopback: the
// desktop side is mocked, but `workspace_connection` answers a running
// engine's connection record.
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import type { MockAnswer } from "../src/testing/nativeMock";
import { engineHome, fakeEngineExe, type EngineHome, type EngineRun } from "./support/fakeEngine";
import { nativeCalls, startShellHarness, type ShellHarness } from "./support/shellPage";

const STUDIO_CONVERSATION = [
  "Draft the launch note for Friday.",
  "Here is a first draft: Tavo Desktop now opens your Workspace straight away.",
  "Make it shorter.",
  "Tavo Desktop opens your Workspace at once.",
];

const GENERAL_FAILURE = "Could not connect to the local workspace engine. Your data is retained; reconnect to try again.";
const ATTACHMENT_REFUSED =
  "The existing engine connection could not be verified safely. Its process and data were preserved. Include this diagnostic code when reporting it.";
const START_PENDING =
  "The original engine startup is still unconfirmed. Reconnect checks that process without starting another engine or resending tasks.";

// The desktop's failure texts, the code the boot view shows for each, and its text.
const NATIVE_FAILURES: ReadonlyArray<readonly [string, string, string]> = [
  [
    "The exact Tavo Core sidecar is unavailable",
    "CORE_SIDECAR_UNAVAILABLE",
    "The installed app is missing its required engine. Check that the complete installer matches your system and architecture. Existing data is retained.",
  ],
  [
    "Cannot start Workspace Core",
    "CORE_START_FAILED",
    "The local engine could not be started. Check the installer architecture and any system message. Include this diagnostic code when reporting the failure.",
  ],
  [
    "Workspace Core startup failed; original data preserved",
    "CORE_EXITED",
    "The local engine exited before connecting. Existing data is retained. Report the app version, system and diagnostic code.",
  ],
  [
    "Workspace startup is not yet confirmed; attachment may be retried without restarting or resending tasks",
    "CORE_START_PENDING",
    START_PENDING,
  ],
  ["Another owned Workspace startup is still pending; no new engine was launched", "CORE_START_PENDING", START_PENDING],
  ["Existing Workspace discovery is unsafe; data preserved", "CORE_DISCOVERY_REFUSED", ATTACHMENT_REFUSED],
  ["Existing Workspace engine cannot be safely attached", "CORE_ATTACHMENT_REFUSED", ATTACHMENT_REFUSED],
  ["Workspace startup worker unavailable", "CORE_WORKER_UNAVAILABLE", GENERAL_FAILURE],
  // Only the exact text counts: a near miss is a plain connection failure.
  ["Cannot start Workspace Core.", "CORE_CONNECT_FAILED", GENERAL_FAILURE],
];

async function loadedWorkspace(page: Page) {
  const loaded = page.locator(".main-screen");
  await loaded.locator(".main-sidebar-name", { hasText: "Studio" }).waitFor();
  await loaded.locator("[data-find-bubble]").first().waitFor();
  return {
    workspaceId: await loaded.locator(".main-column").getAttribute("data-workspace-id"),
    title: await loaded.locator(".main-sidebar-name").textContent(),
    colleagues: await loaded.locator(".roster-row-name").allTextContents(),
    selected: await loaded.locator(".roster-row[aria-current=true] .roster-row-name").allTextContents(),
    messages: (await loaded.locator("[data-find-bubble]").allTextContents()).map((text) => text.trim()),
  };
}

function connectionRequests(page: Page): Promise<number> {
  return nativeCalls(page).then((calls) => calls.filter((call) => call.command === "workspace_connection").length);
}

describe.skipIf(!fakeEngineExe)("Workspace interface on the fake engine", () => {
  let harness: ShellHarness;
  let home: EngineHome;
  let engine: EngineRun;
  const extraHomes: EngineHome[] = [];

  beforeAll(async () => {
    harness = await startShellHarness();
    home = engineHome();
    engine = await home.start();
  });
  afterEach(async () => {
    await Promise.all(extraHomes.splice(0).map((extra) => extra.remove()));
  });
  afterAll(async () => {
    await harness?.close();
    await home?.remove();
  });

  const openOn = (answers: MockAnswer | readonly MockAnswer[]) => harness.open({ script: { workspace_connection: answers } });

  it("boots to the loaded Workspace with its colleagues and the selected conversation", async () => {
    const page = await openOn({ answer: engine.connection });
    const shown = await loadedWorkspace(page);
    expect(shown).toEqual({
      workspaceId: expect.stringMatching(/^ws_[0-9a-f-]{36}$/),
      title: "Studio",
      colleagues: ["Tavo", "Jun", "Mira"],
      selected: ["Tavo"],
      messages: STUDIO_CONVERSATION,
    });
    expect(await page.locator(".main-banner").count()).toBe(0);
    const requests = (await nativeCalls(page)).filter((call) => call.command === "workspace_connection");
    expect(requests.map((call) => call.args)).toEqual([{ clientLocale: "en" }]);
    // The page presented the record's token on its own socket.
    const initialize = home.frames().filter((frame) => frame.message?.method === "initialize");
    expect(initialize.map((frame) => (frame.message!.params as { token: string }).token)).toContain(engine.connection.token);
  });

  it.each(NATIVE_FAILURES)("shows the diagnostic for the failure %j and reconnects", async (text, code, status) => {
    const page = await openOn([{ reject: text }, { answer: engine.connection }]);
    const boot = page.locator(".workspace-boot");
    await boot.locator(".workspace-boot-attempt code").waitFor();
    expect(await boot.locator(".workspace-boot-attempt code").textContent()).toBe(code);
    expect(await boot.locator(".workspace-boot-attempt").textContent()).toBe(`Connection attempt 1 · ${code}`);
    expect(await boot.locator("[role=status]").textContent()).toBe(status);
    expect(await page.locator(".main-screen").count()).toBe(0);

    await boot.getByRole("button", { name: "Reconnect" }).click();
    expect((await loadedWorkspace(page)).title).toBe("Studio");
    expect(await connectionRequests(page)).toBe(2);
  });

  it("shows the lost engine over the loaded Workspace and reconnects to the engine restarted on the same root", async () => {
    const own = engineHome();
    extraHomes.push(own);
    const first = await own.start();
    const page = await openOn({ answer: first.connection });
    const before = await loadedWorkspace(page);

    await first.kill();
    const notice = page.locator(".main-banner-offline[role=alert]");
    await notice.waitFor();
    expect(await notice.locator("span").textContent()).toBe("Connection lost. Retrying… Your draft is kept; send once connected.");
    // What was loaded stays on screen.
    expect(await loadedWorkspace(page)).toEqual(before);
    expect(await connectionRequests(page)).toBe(1);

    // The desktop would now answer with the restarted engine's record.
    const second = await own.start();
    expect(second.connection.token).not.toBe(first.connection.token);
    await page.evaluate((connection) => globalThis.__TAVO_NATIVE_MOCK__!.script("workspace_connection", { answer: connection }), second.connection);
    await notice.getByRole("button", { name: "Retry Now" }).click();

    await page.waitForFunction(
      (oldId) => {
        const column = document.querySelector(".main-column");
        const name = document.querySelector(".main-sidebar-name")?.textContent;
        return column !== null && column.getAttribute("data-workspace-id") !== oldId && name === "Studio";
      },
      before.workspaceId,
    );
    const after = await loadedWorkspace(page);
    expect(after).toEqual({ ...before, workspaceId: after.workspaceId });
    expect(await page.locator(".main-banner").count()).toBe(0);
    expect(await connectionRequests(page)).toBe(2);
    const initialize = own.frames().filter((frame) => frame.pid === second.pid && frame.message?.method === "initialize");
    expect(initialize.map((frame) => (frame.message!.params as { token: string }).token)).toEqual([second.connection.token]);
  });
});
