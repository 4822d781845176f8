// The older interface's extension dock in the real window: the fake board
// plugin started from a project conversation's header shows in the dock,
// the window widens once, the page in the dock and in its pop-out window has
// no way to call the desktop's own commands, and the pop-out is its own
// 1100 by 780 window titled after the panel.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { execFileSync } from "node:child_process";

import { freePort, installBoardPlugin, isRunning } from "./board_plugin.mjs";
import { closeLegacyApp } from "./legacy_app.mjs";
import { Driver, appBesideEngine, makeHome } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.join(process.cwd(), "artifacts");
const NO_BRIDGE = { marker: "undefined", handler: "undefined" };

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);
const text = (driver, selector) => driver.execute("return document.querySelector(arguments[0])?.textContent ?? ''", [selector]);
const clickText = (driver, selector, label) =>
  driver.execute("[...document.querySelectorAll(arguments[0])].find((node) => node.textContent.includes(arguments[1])).click()", [selector, label]);
const reports = (log) => (existsSync(log) ? readFileSync(log, "utf8").trim().split("\n").map((line) => JSON.parse(line)) : []);
const windowsTitled = (title) => {
  try {
    return execFileSync("xdotool", ["search", "--name", `^${title}$`], { encoding: "utf8", timeout: 5000 }).trim().split("\n").filter(Boolean);
  } catch {
    return [];
  }
};
const paint = (driver) =>
  driver.executeAsync("const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));");

async function keepScreenshot(driver, name) {
  await paint(driver);
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), Buffer.from(await driver.screenshot(), "base64"));
}

test("a plugin panel in the dock, its pop-out window, and one widening per conversation", async () => {
  const home = makeHome();
  installBoardPlugin(home.home);
  const port = await freePort();
  const log = path.join(home.home, "board.log");
  // Conversations in a temporary folder stay out of the sidebar, and the test home lies under /tmp.
  const projectRoot = mkdtempSync("/var/tmp/tavo-dock-");
  const project = path.join(projectRoot, "board-site");
  mkdirSync(project, { recursive: true });
  const dialogFile = path.join(home.home, "dialog-answer.json");
  writeFileSync(dialogFile, JSON.stringify(project));
  const diff = "--- a/board.ts\n+++ b/board.ts\n@@ -1,2 +1,2 @@\n-const columns = 3;\n+const columns = 4;\n keep();";
  const app = appBesideEngine(home, {
    methods: {
      "project.panels": { result: { panels: [{ plugin: "board", id: "main", title: "Board", command: "board", args: [String(port), log], port }] } },
    },
    legacy: { turn: { events: [{ method: "event.diff", params: { text: diff } }], intervalMs: 20 } },
  });
  const driver = await Driver.start({ ...home.env, TAVO_DESKTOP_LEGACY_ENTRY: "1", TAVO_TEST_DIALOG_ANSWER_FILE: dialogFile });
  let serverPid;
  try {
    await driver.newSession([], app);
    await driver.waitFor(
      async () => (await count(driver, ".legacy-window")) > 0 || (await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click(); return false")),
      "the main window",
      30000,
    );
    await driver.setWindowRect({ width: 1100, height: 800 });
    await driver.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'n', ctrlKey: true, bubbles: true }))");
    // The new project conversation opens by itself, under its folder's group.
    await driver.waitFor(
      async () => (await count(driver, '.legacy-window[data-zone=projects] .legacy-folder-group[data-folder$="board-site"] .legacy-conversation[aria-current=true]')) > 0,
      "the project's conversation",
      20000,
    );
    await driver.waitFor(async () => (await text(driver, ".dock-header-actions")).includes("◧ Board"), "the board's button in the project header", 20000);
    const mainHandle = (await driver.windowHandles())[0];

    await clickText(driver, ".dock-panel-button", "◧ Board");
    await driver.waitFor(async () => (await count(driver, ".extension-dock iframe.dock-frame")) > 0, "the panel in the dock");
    await driver.waitFor(() => reports(log).length >= 1, "the framed panel's report", 20000);
    serverPid = Number(readFileSync(`${log}.pid`, "utf8"));
    assert.deepEqual(reports(log)[0], NO_BRIDGE, "the panel frame reaches no own command");
    await driver.waitFor(async () => (await driver.windowRect()).width === 1480, "the single widening");
    await keepScreenshot(driver, "legacy-dock-panel.png");

    // Reselecting the same conversation leaves the window as the user set it.
    await driver.setWindowRect({ width: 1200, height: 800 });
    await driver.waitFor(async () => (await driver.windowRect()).width === 1200, "the narrower window");
    await driver.execute("document.querySelector('.legacy-conversation[aria-current=true] .legacy-conversation-open').click()");
    await paint(driver);
    assert.equal(await driver.invoke("renderer_ready").then((answer) => answer.ok), true);
    assert.equal((await driver.windowRect()).width, 1200);

    await driver.execute(
      "const box = document.querySelector('.talk-composer-box'); Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(box, 'Use four columns'); box.dispatchEvent(new Event('input', { bubbles: true }));",
    );
    await driver.execute("document.querySelector('.talk-composer-box').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }))");
    await driver.waitFor(async () => (await text(driver, ".dock-tab[data-active]")).includes("Review"), "the review tab");
    await keepScreenshot(driver, "legacy-dock-panel-review.png");

    await clickText(driver, ".dock-tab [role=tab]", "Board");
    await driver.waitFor(async () => (await text(driver, ".dock-head")).includes("open in its own window"), "the pop-out button");
    await clickText(driver, ".dock-head button", "open in its own window");
    await driver.waitFor(async () => (await driver.windowHandles()).length === 2, "the pop-out window");
    await driver.waitFor(async () => !(await text(driver, ".dock-tabs")).includes("Board"), "the panel's tab to close");

    const popOut = (await driver.windowHandles()).find((handle) => handle !== mainHandle);
    await driver.switchTo(popOut);
    // The window's own title, as the desktop shows it.
    const titled = await driver.waitFor(() => windowsTitled("Tavo — Board").length === 1, "the pop-out's window title");
    assert.ok(titled);
    const rect = await driver.windowRect();
    assert.deepEqual([rect.width, rect.height], [1100, 780]);
    assert.deepEqual(await driver.invoke("renderer_ready"), { ok: false, error: "no bridge" });
    await driver.waitFor(() => reports(log).length >= 2, "the pop-out page's report");
    assert.deepEqual(reports(log)[1], NO_BRIDGE, "the pop-out window reaches no own command");
    await driver.switchTo(mainHandle);
  } catch (error) {
    await keepScreenshot(driver, "legacy-dock-failure.png");
    throw error;
  } finally {
    await closeLegacyApp(driver, home);
    if (serverPid && isRunning(serverPid)) process.kill(serverPid, "SIGKILL");
    rmSync(projectRoot, { recursive: true, force: true });
  }
});
