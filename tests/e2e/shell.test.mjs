// The real executable under Xvfb, driven through WebKitWebDriver.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { makeHome, openApp } from "./webdriver.mjs";

describe("main window", () => {
  let home;
  let driver;
  before(async () => {
    home = makeHome();
    driver = await openApp(home);
  });
  after(async () => {
    await driver?.stop();
    await home?.remove();
  });

  test("opens at 1100 x 760 with the boot page from the embedded assets", async () => {
    const rect = await driver.windowRect();
    assert.equal(rect.width, 1100);
    assert.equal(rect.height, 760);
    assert.equal(await driver.url(), "tavo-app://localhost/index.html");
    assert.equal(await driver.title(), "Tavo");
    const scripts = await driver.execute("return [...document.scripts].map((s) => s.getAttribute('src'))");
    assert.match(scripts[0], /^\/assets\/index-[\w-]+\.js$/);
  });

  test("carries the product's 32 x 32 icon", async () => {
    const text = execFileSync("xprop", ["-name", "Tavo", "-f", "_NET_WM_ICON", "32c", " = $0+", "_NET_WM_ICON"], {
      encoding: "utf8",
    });
    const values = text.split("=")[1].split(",").map(Number);
    assert.deepEqual(values.slice(0, 2), [32, 32]);
    assert.equal(values.length, 2 + 32 * 32);
    // ARGB of the mark's violet, opaque.
    assert.ok(values.includes(0xff7c3aed));
  });

  test("serves exact asset paths with their types and 404 for anything else", async () => {
    const answers = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       const paths = [document.scripts[0].getAttribute("src"), "/tavo-mark.svg", "/", "/missing.js", "/assets/", "/index.html?x=1"];
       Promise.all(paths.map((p) => fetch(p).then((r) => [p, r.status, r.headers.get("content-type")])))
         .then(done, (e) => done(String(e)));`,
    );
    assert.deepEqual(answers.map(([, status, type]) => [status, status === 200 ? type : null]), [
      [200, "text/javascript"],
      [200, "image/svg+xml"],
      [404, null],
      [404, null],
      [404, null],
      [200, "text/html"],
    ]);
  });

  test("sets the interface in the family fontconfig chooses for system-ui, named by the desktop", async () => {
    const family = execFileSync("fc-match", ["-f", "%{family[0]}", "system-ui"], { encoding: "utf8" });
    const [named, used] = await driver.execute(
      `return [getComputedStyle(document.documentElement).getPropertyValue("--tavo-ui-font").trim(), getComputedStyle(document.body).fontFamily];`,
    );
    assert.equal(named, JSON.stringify(family));
    assert.equal(used, `${JSON.stringify(family)}, sans-serif`);
  });

  test("marks the page as running inside the desktop application", async () => {
    const marker = await driver.execute(
      "const d = window.__TAVO_DESKTOP__; return [typeof d, Object.isFrozen(d), typeof d.invoke, Object.keys(window).includes('__TAVO_DESKTOP__')]",
    );
    assert.deepEqual(marker, ["object", true, "function", false]);
  });

  test("answers commands with JSON values and rejects with bare messages", async () => {
    assert.deepEqual(await driver.invoke("renderer_ready"), { ok: true, value: null });
    const info = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.__TAVO_DESKTOP__.invoke("desktop_update_info").then((v) => done(JSON.stringify(v)), done);`,
    );
    assert.equal(info, '{"arch":"x86_64","channel":"stable","desktop":"1.2.1","engine":"1.2.0","isolatedCandidate":false}');
    assert.deepEqual(await driver.invoke("no_such_command", {}), { ok: false, error: "Command no_such_command not found", type: "string" });
    assert.deepEqual(await driver.invoke("terminate_legacy_serve", { expectedPid: "5" }), {
      ok: false,
      error: 'invalid args `expectedPid` for command `terminate_legacy_serve`: invalid type: string "5", expected u32',
      type: "string",
    });
  });

  test("treats names with a NUL or a lone surrogate as unknown, not as the name before it", async () => {
    const answers = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       const names = ["get_home" + String.fromCharCode(0), "plugin:app|version" + String.fromCharCode(0) + "x",
                      "get_home" + String.fromCharCode(0xd800)];
       Promise.all(names.map((n) => window.__TAVO_DESKTOP__.invoke(n, {}).then(() => "answered", (e) => e))).then(done);`,
    );
    assert.deepEqual(answers, [
      'Command "get_home\\u0000" not found',
      'Command "plugin:app|version\\u0000x" not found',
      'Command "get_home\\ud800" not found',
    ]);
  });

  test("refuses arguments nested deeper than any command reads", async () => {
    const nested = (levels) => JSON.parse("[".repeat(levels) + "]".repeat(levels));
    assert.deepEqual(await driver.invoke("set_badge", { count: null, extra: nested(100) }), { ok: true, value: null });
    assert.deepEqual(await driver.invoke("set_badge", { count: null, extra: nested(200) }), {
      ok: false,
      error: "invalid arguments for command set_badge",
      type: "string",
    });
  });

  test("keeps the bridge out of subframes", async () => {
    const seen = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       const probe = "<script>parent.postMessage({ marker: typeof window.__TAVO_DESKTOP__, handler: typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tavo) }, '*')<\\/script>";
       const results = [];
       addEventListener("message", (e) => { results.push(e.data); if (results.length === 2) done(results); });
       for (const sandbox of ["allow-scripts", "allow-scripts allow-same-origin"]) {
         const frame = document.createElement("iframe");
         frame.setAttribute("sandbox", sandbox);
         frame.srcdoc = probe;
         document.body.appendChild(frame);
       }`,
    );
    assert.deepEqual(seen, [
      { marker: "undefined", handler: "undefined" },
      { marker: "undefined", handler: "undefined" },
    ]);
  });

  test("widens the window for an extension pane once", async () => {
    const before = await driver.windowRect();
    assert.deepEqual(await driver.invoke("ensure_extension_window_width"), { ok: true, value: true });
    const widened = await driver.waitFor(async () => {
      const r = await driver.windowRect();
      return r.width === 1480 ? r : null;
    }, "the window to widen");
    assert.equal(widened.height, before.height);
    assert.ok(widened.x + widened.width <= 1920);
    assert.deepEqual(await driver.invoke("ensure_extension_window_width"), { ok: true, value: false });
  });

  test("shows and clears the badge through the launcher entry on the session bus", async () => {
    const monitor = spawn("dbus-monitor", ["--session", "interface='com.canonical.Unity.LauncherEntry'"]);
    let seen = "";
    monitor.stdout.on("data", (d) => (seen += d));
    try {
      // The monitor is in place once the bus has taken its name back.
      await driver.waitFor(() => seen.includes("member=NameLost"), "the bus monitor");
      assert.deepEqual(await driver.invoke("set_badge", { count: 5 }), { ok: true, value: null });
      assert.deepEqual(await driver.invoke("set_badge", { count: null }), { ok: true, value: null });
      // A signal's header can arrive before its body: wait for the second one's last field.
      const bodies = () => seen.split(/member=Update/).slice(1);
      await driver.waitFor(async () => /"count-visible"\s+variant\s+boolean/.test(bodies()[1] ?? ""), "both badge signals");
    } finally {
      monitor.kill();
    }
    const [shown, cleared] = seen.split(/member=Update/).slice(1);
    assert.match(shown, /string "application:\/\/Tavo\.desktop"/);
    assert.match(shown, /"count"\s+variant\s+int64 5/);
    assert.match(shown, /"count-visible"\s+variant\s+boolean true/);
    assert.match(cleared, /"count-visible"\s+variant\s+boolean false/);
  });

  test("refuses commands from any window but main", async () => {
    const mainHandle = (await driver.windowHandles())[0];
    const { handle } = await driver.newWindow();
    await driver.switchTo(handle);
    await driver.navigate("tavo-app://localhost/index.html");
    const answer = await driver.invoke("renderer_ready");
    assert.equal(answer.ok, false);
    assert.match(answer.error, /^Command renderer_ready is not allowed from window automation-\d+$/);
    await driver.request("DELETE", driver.s("/window"));
    await driver.switchTo(mainHandle);
    assert.deepEqual(await driver.invoke("renderer_ready"), { ok: true, value: null });
  });
});

describe("saved window state", () => {
  // Saved off screen; the window comes back centred on the 1920 x 1080
  // display, and the state file holds where it went (and at once, not only
  // at exit, when its size changed too).
  const cases = [
    ["an off-screen position is brought back, centred on the display", { width: 1000, height: 700 }, { x: 460, y: 190, width: 1000, height: 700 }],
    ["a recovered size is saved at once, not only at exit", { width: 3000, height: 2000 }, { x: 410, y: 160, width: 1100, height: 760 }],
  ];
  for (const [name, size, expected] of cases) {
    test(name, async () => {
      const home = makeHome();
      mkdirSync(home.dataDir, { recursive: true, mode: 0o700 });
      const stateFile = path.join(home.dataDir, ".window-state.json");
      writeFileSync(
        stateFile,
        JSON.stringify({ main: { x: 5000, y: 4000, ...size, maximized: false, visible: true, decorated: true, fullscreen: false } }),
        { mode: 0o600 },
      );
      const driver = await openApp(home);
      try {
        const rect = await driver.waitFor(async () => {
          const r = await driver.windowRect();
          return r.x === expected.x && r.width === expected.width ? r : null;
        }, "the window to come back on screen");
        assert.deepEqual(rect, expected);
        const saved = JSON.parse(readFileSync(stateFile, "utf8")).main;
        assert.deepEqual([saved.x, saved.y, saved.width, saved.height], [expected.x, expected.y, expected.width, expected.height]);
      } finally {
        await driver.stop();
        await home.remove();
      }
    });
  }
});
