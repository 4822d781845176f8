// A small WebDriver client for driving the real application through
// WebKitWebDriver, with the process set-up every end-to-end test needs.
import { spawn } from "node:child_process";
import { copyFileSync, mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";

export const exe = process.env.TAVO_DESKTOP_EXE;
if (!exe) throw new Error("TAVO_DESKTOP_EXE must name the desktop executable under test");

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A private home for one application run, with the data directories under it.
export function makeHome() {
  const home = mkdtempSync(path.join(os.tmpdir(), "tavo-e2e-"));
  const data = path.join(home, ".local", "share");
  mkdirSync(data, { recursive: true, mode: 0o700 });
  return {
    home,
    dataDir: path.join(data, "com.quarnel.tavo"),
    env: { HOME: home, XDG_DATA_HOME: data, XDG_CACHE_HOME: path.join(home, ".cache"), XDG_CONFIG_HOME: path.join(home, ".config") },
    // The Workspace Core the page started outlives the application by design;
    // a test run must not leave it behind.
    stopEngine: () => stopEngineOf(home),
    // The web process may still be writing its caches for a moment after
    // the application has been told to quit.
    remove: async () => {
      stopEngineOf(home);
      for (let attempt = 0; ; attempt++) {
        try {
          rmSync(home, { recursive: true, force: true });
          return;
        } catch (error) {
          if (attempt >= 40) throw error;
          await sleep(250);
        }
      }
    },
  };
}

// A copy of the application beside the fake engine in the home, with the
// engine's scenario and any files it serves; answers the copy's path.
export function appBesideEngine(home, scenario, files = {}) {
  const app = path.join(home.home, "app");
  mkdirSync(app);
  copyFileSync(exe, path.join(app, "tavo-desktop"));
  copyFileSync(path.join(path.dirname(exe), "tavo"), path.join(app, "tavo"));
  for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(app, name), bytes);
  writeFileSync(path.join(app, "fake-engine-scenario.json"), JSON.stringify(scenario));
  return path.join(app, "tavo-desktop");
}

export function engineRecordOf(home) {
  return path.join(home, ".tavo", "workspaces-v1", "home", ".tavo", "workspace-runtime", "serve-v2.json");
}

function stopEngineOf(home) {
  for (const record of [engineRecordOf(home), path.join(home, ".tavo", "serve.json")]) {
    try {
      process.kill(JSON.parse(readFileSync(record, "utf8")).pid, "SIGTERM");
    } catch {
      // No engine was started, or it has gone already.
    }
  }
}

// Runs the body of an async function in the page, with the bridge as `tavo`;
// a throw comes back as {thrown}.
export const pageCall = (driver, body, args = []) =>
  driver.executeAsync(
    `const done = arguments[arguments.length - 1];
     const tavo = window.__TAVO_DESKTOP__;
     (async () => { ${body} })().then(done, (error) => done({ thrown: String(error) }));`,
    args,
  );

export class Driver {
  static CONTROL = "\uE009";
  static ESCAPE = "\uE00C";

  static async start(env) {
    const port = await freePort();
    const child = spawn("WebKitWebDriver", [`--port=${port}`], {
      // The application and the engine it starts inherit this folder; a checkout
      // under /tmp would make the engine's sample conversations temporary ones.
      cwd: os.homedir(),
      env: { ...process.env, ...env },
      stdio: ["ignore", "ignore", "pipe"],
    });
    let stderr = "";
    child.stderr.on("data", (d) => (stderr += d));
    const driver = new Driver(`http://127.0.0.1:${port}`, child, () => stderr);
    for (let i = 0; i < 100; i++) {
      try {
        await driver.request("GET", "/status");
        return driver;
      } catch {
        await sleep(50);
      }
    }
    child.kill();
    throw new Error(`WebKitWebDriver did not start: ${stderr}`);
  }

  constructor(base, child, stderr) {
    this.base = base;
    this.child = child;
    this.stderr = stderr;
    this.session = null;
  }

  async request(method, route, body) {
    const response = await fetch(this.base + route, {
      method,
      headers: body ? { "content-type": "application/json" } : undefined,
      body: body ? JSON.stringify(body) : undefined,
      signal: AbortSignal.timeout(30000),
    });
    const json = await response.json();
    if (!response.ok) {
      // The driver's and the application's own output say why a call failed.
      const output = this.stderr ? this.stderr().slice(-2000) : "";
      throw new Error(`${method} ${route}: ${JSON.stringify(json.value)}${output ? `\n${output}` : ""}`);
    }
    return json.value;
  }

  async newSession(args = [], binary = exe) {
    const value = await this.request("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args } } },
    });
    this.session = value.sessionId;
    return value;
  }

  s(route) {
    return `/session/${this.session}${route}`;
  }

  title() { return this.request("GET", this.s("/title")); }
  url() { return this.request("GET", this.s("/url")); }
  windowRect() { return this.request("GET", this.s("/window/rect")); }
  setWindowRect(rect) { return this.request("POST", this.s("/window/rect"), rect); }
  windowHandles() { return this.request("GET", this.s("/window/handles")); }
  newWindow() { return this.request("POST", this.s("/window/new"), { type: "window" }); }
  switchTo(handle) { return this.request("POST", this.s("/window"), { handle }); }
  navigate(url) { return this.request("POST", this.s("/url"), { url }); }
  screenshot() { return this.request("GET", this.s("/screenshot")); }
  execute(script, args = []) { return this.request("POST", this.s("/execute/sync"), { script, args }); }
  executeAsync(script, args = []) { return this.request("POST", this.s("/execute/async"), { script, args }); }

  // Clicks the first element the CSS selector finds, as a person would: the
  // page sees a trusted click with its user activation.
  async click(selector) {
    const found = await this.request("POST", this.s("/element"), { using: "css selector", value: selector });
    await this.request("POST", this.s(`/element/${Object.values(found)[0]}/click`), {});
  }

  // Presses keys as a person would, each down in order and up in reverse
  // order: pressKeys(Driver.CONTROL, ",") is Ctrl+comma.
  pressKeys(...keys) {
    const actions = [...keys.map((value) => ({ type: "keyDown", value })), ...keys.reverse().map((value) => ({ type: "keyUp", value }))];
    return this.request("POST", this.s("/actions"), { actions: [{ type: "key", id: "keyboard", actions }] });
  }

  // Calls a command through the page's bridge: {ok, value} or {ok: false, error}.
  invoke(command, args) {
    return this.executeAsync(
      `const done = arguments[arguments.length - 1];
       const bridge = window.__TAVO_DESKTOP__;
       if (!bridge) { done({ ok: false, error: "no bridge" }); return; }
       bridge.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: true, value: value === undefined ? "<undefined>" : value }),
         (error) => done({ ok: false, error, type: typeof error }));`,
      [command, args === undefined ? null : args],
    );
  }

  async waitFor(check, what, timeoutMs = 15000) {
    const end = Date.now() + timeoutMs;
    let last;
    while (Date.now() < end) {
      try {
        last = await check();
        if (last) return last;
      } catch (error) {
        last = error;
      }
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${what}: ${last}`);
  }

  async stop() {
    if (this.session) {
      await this.request("DELETE", this.s("")).catch(() => {});
      this.session = null;
    }
    // A driver that does not end on request must not keep the test run alive.
    const exited = new Promise((r) => (this.child.exitCode !== null || this.child.signalCode !== null ? r() : this.child.once("exit", r)));
    this.child.kill("SIGTERM");
    const killer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
    await exited;
    clearTimeout(killer);
  }
}

// Starts the application in a WebDriver session and waits for the boot page
// to render; a start that fails stops what it started.
export async function openApp(home, extraEnv = {}) {
  const driver = await Driver.start({ ...home.env, ...extraEnv });
  try {
    await driver.newSession();
    await driver.waitFor(
      async () => (await driver.execute("return document.querySelector('#root')?.childElementCount ?? 0")) > 0,
      "the boot page to render",
    );
    return driver;
  } catch (error) {
    await driver.stop();
    throw error;
  }
}
