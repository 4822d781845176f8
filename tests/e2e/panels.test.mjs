// Plugin panels and the command-line tool from the page of the real window.
import assert from "node:assert/strict";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { freePort, installBoardPlugin, isRunning } from "./board_plugin.mjs";
import { Driver, makeHome } from "./webdriver.mjs";

describe("panels and the command-line tool", () => {
  let home;
  let driver;
  let serverPid;
  const log = () => path.join(home.home, "board.log");
  before(async () => {
    home = makeHome();
    installBoardPlugin(home.home);
    // The login shell puts the managed tool first, as a user's profile would.
    writeFileSync(path.join(home.home, ".bash_profile"), 'echo "Welcome"\nexport PATH="$HOME/.tavo/bin:$PATH"\n');
    driver = await Driver.start({ ...home.env, SHELL: "/bin/bash" });
    await driver.newSession();
    await driver.waitFor(
      async () => (await driver.execute("return document.querySelector('#root')?.childElementCount ?? 0")) > 0,
      "the boot page to render",
    );
  });
  after(async () => {
    await driver?.stop();
    if (serverPid && isRunning(serverPid)) process.kill(serverPid, "SIGKILL");
    await home?.remove();
  });

  test("a Node.js panel answers its URL and its window loads it without the bridge", async () => {
    const port = await freePort();
    const started = await driver.invoke("start_panel", { command: "board", args: [String(port), log()], portHint: port });
    assert.deepEqual(started, { ok: true, value: `http://127.0.0.1:${port}/` });
    serverPid = Number(readFileSync(log() + ".pid", "utf8"));

    const created = await driver.invoke("plugin:webview|create_webview_window", {
      options: { label: "panel-board", url: started.value, title: "Tavo — Board", width: 900, height: 700 },
    });
    assert.deepEqual(created, { ok: true, value: null });
    await driver.waitFor(() => existsSync(log()), "the panel page's report");
    assert.deepEqual(JSON.parse(readFileSync(log(), "utf8").trim()), { marker: "undefined", handler: "undefined" });

    const refused = await driver.invoke("start_panel", { command: "../board", args: [] });
    assert.deepEqual(refused, { ok: false, error: "invalid panel command", type: "string" });
  });

  test("the command-line tool is installed, then found by the login shell", async () => {
    const managed = path.join(home.home, ".tavo", "bin", "tavo");
    const installed = {
      ok: true,
      value: { path: managed, bundledVersion: "1.2.0", available: true, installed: true, current: true, managed: true, blocked: false },
    };
    assert.deepEqual(await driver.invoke("inspect_command_line_tavo"), {
      ok: true,
      value: { ...installed.value, installed: false, current: false, managed: false },
    });
    assert.deepEqual(await driver.invoke("synchronize_command_line_tavo"), installed);
    assert.deepEqual(await driver.invoke("install_command_line_tavo"), installed);
    assert.deepEqual(await driver.invoke("inspect_command_line_tavo"), installed);
    assert.deepEqual(await driver.invoke("inspect_terminal_tavo"), {
      ok: true,
      value: { path: managed, version: "1.2.0", usesManagedCli: true, pathSource: "loginShell" },
    });
  });

  test("closing the application stops the panel it launched", async () => {
    assert.ok(isRunning(serverPid));
    await driver.stop();
    driver = null;
    const end = Date.now() + 10000;
    while (isRunning(serverPid) && Date.now() < end) await new Promise((r) => setTimeout(r, 100));
    assert.equal(isRunning(serverPid), false);
  });
});
