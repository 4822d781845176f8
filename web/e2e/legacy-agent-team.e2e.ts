// The agent collaboration tool against the fake `tavo serve`, shown alone on
// a page of its own until the extension dock hosts it: starting a member,
// rooms, direct messages and Stop, the refresh after a member's change, the
// live terminal, the recovery command and an engine without the team methods.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium, type Browser, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { EngineClient } from "../src/legacy/engine";
import { nodeSocketFactory } from "../src/testing/fakeEngineProcess";
import { fakeEngineExe } from "./support/fakeEngine";
import { legacyEngineHome, type LegacyEngineHome } from "./support/legacyEngine";
import { serveDirectory, type StaticServer } from "./support/staticServer";

const web = path.resolve(import.meta.dirname, "..");
const SHOTS = process.env.TAVO_SCREENSHOTS ?? "";
let browser: Browser | undefined;
let server: StaticServer | undefined;
let built = "";
const homes: LegacyEngineHome[] = [];
const clients: EngineClient[] = [];

async function buildHarness(): Promise<string> {
  const dir = mkdtempSync(path.join(os.tmpdir(), "tavo-team-harness-"));
  writeFileSync(path.join(dir, "index.html"), `<!doctype html><meta charset="utf-8"><div id="root"></div><script type="module" src="./entry.ts"></script>`);
  writeFileSync(path.join(dir, "entry.ts"), `import ${JSON.stringify(path.join(web, "e2e/support/teamToolHarness.tsx"))};`);
  const vite = await import("vite");
  await vite.build({ configFile: false, logLevel: "warn", root: dir, build: { outDir: path.join(dir, "out"), emptyOutDir: true } });
  return dir;
}

const calls = (home: LegacyEngineHome, method: string) => home.frames().filter((frame) => frame.message?.method === method);
const paramsOf = (home: LegacyEngineHome, method: string) => calls(home, method).map((frame) => frame.message?.params as Record<string, unknown>);

// The engine, a second client of its own for the test's side, and the tool
// on the page for the engine's first conversation.
async function openTool(scenario: object = {}): Promise<{ page: Page; home: LegacyEngineHome; side: EngineClient; owner: string; other: string }> {
  const home = legacyEngineHome(scenario);
  homes.push(home);
  const { record } = await home.start();
  const side = new EngineClient({ storage: null, socketFactory: nodeSocketFactory });
  clients.push(side);
  await side.connect(record.host as string, record.port as number);
  await side.initialize(record.token as string);
  const sessions = ((await side.listSessions()) as { sessions: Array<{ id: string; cwd: string }> }).sessions;
  const [owner, other] = [sessions[0]!, sessions[1]!];
  const context = await browser!.newContext({ viewport: { width: 1100, height: 760 } });
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: server!.origin });
  const page = await context.newPage();
  await page.clock.install();
  const target = { host: record.host, port: record.port, token: record.token, sessionId: owner.id, cwd: owner.cwd };
  await page.goto(`${server!.origin}/index.html#${encodeURIComponent(JSON.stringify(target))}`);
  return { page, home, side, owner: owner.id, other: other.id };
}

describe.skipIf(!fakeEngineExe)("the agent collaboration tool", () => {
  beforeAll(async () => {
    built = await buildHarness();
    server = await serveDirectory(path.join(built, "out"));
    browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox", "--disable-gpu"] });
  });
  afterEach(async () => {
    for (const client of clients.splice(0)) client.close();
    for (const context of browser?.contexts() ?? []) await context.close();
    await Promise.all(homes.splice(0).map((home) => home.remove()));
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
    if (built) rmSync(built, { recursive: true, force: true });
  });

  it("starts a member, opens a room and posts to it, then messages and stops a member", async () => {
    const { page, home, owner } = await openTool();
    await page.waitForSelector(".team-list-item[data-member]");
    await page.click("text=+ Add Agent");
    await page.check("input[name=workspace] >> nth=1");
    await page.fill("textarea[name=assignment]", "Compare the two drafts");
    await page.click("text=Start Agent");
    await expect.poll(() => paramsOf(home, "session.agents.spawn").length).toBe(1);
    expect(paramsOf(home, "session.agents.spawn")[0]).toMatchObject({ sessionId: owner, taskName: "agent_member", message: "Compare the two drafts", workspace: "isolated-write", commandId: expect.any(String) });
    await page.waitForSelector(".team-direct[aria-label=agent_member]");

    await page.click("text=+ New room");
    await page.fill("input[name=roomName]", "Design Review!");
    await page.check(".team-form input[type=checkbox] >> nth=0");
    await page.click("text=Create room");
    await page.waitForSelector(".team-room[aria-label='# design_review']");
    await page.fill("textarea[name=roomMessage]", "Which draft wins?");
    await page.click(".team-room >> text=Send");
    await page.waitForSelector(".team-message-own >> text=Which draft wins?");
    expect(paramsOf(home, "session.agent-rooms.post")[0]).toMatchObject({ message: "Which draft wins?", wake: true });

    await page.fill("input[name=directMessage]", "Shorter, please");
    await page.click(".team-direct >> text=Send");
    await expect.poll(() => paramsOf(home, "session.agents.message").length).toBe(1);
    await page.click(".team-direct >> text=Stop");
    await expect.poll(() => paramsOf(home, "session.agents.interrupt").length).toBe(1);
    expect(paramsOf(home, "session.agents.interrupt")[0]).toMatchObject({ sessionId: owner, target: expect.stringMatching(/^agent-/) });
  });

  it("reads the team once, 300 ms after a member of its own conversation changes, and not for another one", async () => {
    const { page, home, side, owner, other } = await openTool();
    await page.waitForSelector(".team-list-item[data-member]");
    const lists = () => calls(home, "session.agents.list").length;
    // The frame log is written a moment after the answer that drew the page.
    await expect.poll(lists).toBe(1);
    const before = 1;
    // From here the page's timers run only as the test advances its clock.
    await page.clock.pauseAt(new Date(Date.now() + 1_000));
    await side.spawnSessionAgent({ sessionId: other, taskName: "elsewhere", message: "Go", workspace: "read-only" });
    await page.clock.runFor(1_000);
    expect(lists()).toBe(before);
    await side.spawnSessionAgent({ sessionId: owner, taskName: "helper", message: "Go", workspace: "read-only" });
    await page.waitForSelector(".team-list-item >> text=helper");
    await page.clock.runFor(299);
    expect(lists()).toBe(before);
    await page.clock.runFor(1);
    await expect.poll(lists).toBe(before + 1);
  });

  it("continues a code task's live terminal and copies its quoted recovery command", async () => {
    const { page } = await openTool();
    await page.waitForSelector(".team-task");
    await page.click("[data-task=task-upload-fix] >> text=Continue live terminal");
    expect(await page.evaluate(() => window.__openedSessions)).toEqual([["term-upload-fix", "codex"]]);
    await page.click("[data-task=task-billing] >> text=Copy CLI recovery command");
    await page.waitForSelector("[data-task=task-billing] >> text=Recovery command copied");
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(`tavo coding resume 'it'"'"'s; rm -rf ~'`);
    expect(await page.locator("[data-task=task-notes] >> text=Copy CLI recovery command").count()).toBe(0);
    if (SHOTS) await page.screenshot({ path: path.join(SHOTS, "legacy-agent-team.png") });
  });

  it("shows only the update notice and calls nothing without the team methods", async () => {
    const { page, home } = await openTool({ legacy: { capabilities: { methods: { withhold: ["session.agents.list", "session.agent-rooms.read"] } } } });
    await page.waitForSelector("text=Update Tavo CLI to use Agent rooms in Desktop.");
    expect(home.frames().some((frame) => String(frame.message?.method ?? "").startsWith("session.agent"))).toBe(false);
  });
});
