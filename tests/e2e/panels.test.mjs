// Plugin panels and the command-line tool from the page of the real window.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, symlinkSync, writeFileSync } from "node:fs";
import net from "node:net";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { Driver, makeHome } from "./webdriver.mjs";

const freePort = () =>
  new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });

const isRunning = (pid) => {
  try {
    process.kill(pid, 0);
    return !readFileSync(`/proc/${pid}/stat`, "utf8").includes(") Z");
  } catch {
    return false;
  }
};

// A Node.js panel: its command starts a detached server on the given port,
// waits until it listens, prints the URL and exits. The page it serves
// reports whether it sees the desktop's bridge.
function installBoardPlugin(home) {
  const dir = path.join(home, ".tavo", "plugins", "board");
  mkdirSync(dir, { recursive: true });
  mkdirSync(path.join(home, ".tavo", "bin"), { recursive: true, mode: 0o700 });
  writeFileSync(
    path.join(dir, "server.mjs"),
    `import { createServer } from "node:http";
import { appendFileSync, writeFileSync } from "node:fs";
const [port, log] = process.argv.slice(2);
writeFileSync(log + ".pid", String(process.pid));
const page = '<script>fetch("/report", { method: "POST", body: JSON.stringify({ marker: typeof window.__TAVO_DESKTOP__, handler: typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tavo) }) });</script>';
createServer((req, res) => {
  if (req.method !== "POST") return res.end(page);
  let body = "";
  req.on("data", (chunk) => (body += chunk));
  req.on("end", () => { appendFileSync(log, body + "\\n"); res.end(); });
}).listen(Number(port), "127.0.0.1");
`,
  );
  writeFileSync(
    path.join(dir, "launch.mjs"),
    `import { spawn } from "node:child_process";
import net from "node:net";
import { fileURLToPath } from "node:url";
const [port, log] = process.argv.slice(2);
spawn(process.execPath, [fileURLToPath(new URL("./server.mjs", import.meta.url)), port, log], { detached: true, stdio: "ignore" }).unref();
const listening = () => new Promise((resolve) => { const s = net.connect(Number(port), "127.0.0.1", () => { s.end(); resolve(true); }); s.on("error", () => resolve(false)); });
for (let i = 0; i < 100 && !(await listening()); i++) await new Promise((r) => setTimeout(r, 50));
console.log("Board ready at http://127.0.0.1:" + port);
`,
  );
  symlinkSync(path.join(dir, "launch.mjs"), path.join(home, ".tavo", "bin", "board"));
}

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
