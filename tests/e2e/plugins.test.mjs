// The platform plugins as the front end calls them, in the real window.
import assert from "node:assert/strict";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { echoWebSocketServer, reportingServer } from "./loopback_servers.mjs";
import { makeHome, openApp, pageCall } from "./webdriver.mjs";

describe("plugins from the main window", () => {
  let home;
  let driver;
  let dialogFile;
  let openerLog;
  before(async () => {
    home = makeHome();
    dialogFile = path.join(home.home, "dialog-answer.json");
    openerLog = path.join(home.home, "opener.log");
    driver = await openApp(home, { TAVO_TEST_DIALOG_ANSWER_FILE: dialogFile, TAVO_TEST_OPENER_LOG: openerLog });
  });
  after(async () => {
    await driver?.stop();
    await home?.remove();
  });

  test("app version and name", async () => {
    assert.deepEqual(await driver.invoke("plugin:app|version"), { ok: true, value: "1.2.1" });
    assert.deepEqual(await driver.invoke("plugin:app|name"), { ok: true, value: "Tavo" });
  });

  test("events reach listeners until they unlisten", async () => {
    const seen = await pageCall(driver, `
      const got = [];
      const handler = tavo.transformCallback((message) => got.push(message));
      // A second listener stays: once it has seen an event, the first one
      // would have seen it too had it still been listening.
      const witnessed = [];
      const witness = tavo.transformCallback((message) => witnessed.push(message.payload.n));
      const until = async (check) => { while (!check()) await new Promise((r) => setTimeout(r, 10)); };
      const id = await tavo.invoke("plugin:event|listen", { event: "tavo-test", handler });
      await tavo.invoke("plugin:event|listen", { event: "tavo-test", handler: witness });
      await tavo.invoke("plugin:event|emit", { event: "tavo-test", payload: { n: 1, text: "\\u2028" } });
      await until(() => got.length === 1 && witnessed.includes(1));
      await tavo.invoke("plugin:event|unlisten", { event: "tavo-test", eventId: id });
      await tavo.invoke("plugin:event|emit", { event: "tavo-test", payload: { n: 2 } });
      await until(() => witnessed.includes(2));
      return got.map((m) => [m.event, m.payload]);`);
    assert.deepEqual(seen, [["tavo-test", { n: 1, text: "\u2028" }]]);
  });

  test("file dialogs answer the chosen paths or null", async () => {
    writeFileSync(dialogFile, JSON.stringify("/tmp/chosen.md"));
    const saved = await driver.invoke("plugin:dialog|save", {
      options: { defaultPath: "Conversation.md", filters: [{ name: "File", extensions: ["md", "txt"] }] },
    });
    assert.deepEqual(saved, { ok: true, value: "/tmp/chosen.md" });
    writeFileSync(dialogFile, JSON.stringify(["/tmp/a", "/tmp/b"]));
    assert.deepEqual(await driver.invoke("plugin:dialog|open", { options: { multiple: true } }), {
      ok: true,
      value: ["/tmp/a", "/tmp/b"],
    });
    writeFileSync(dialogFile, "null");
    assert.deepEqual(await driver.invoke("plugin:dialog|open", { options: { directory: true } }), { ok: true, value: null });
    const requests = readFileSync(dialogFile + ".requests", "utf8").trim().split("\n").map((l) => JSON.parse(l));
    assert.deepEqual(requests.map((r) => [r.kind, r.directory, r.multiple]), [
      ["save", false, false],
      ["open", false, true],
      ["open", true, false],
    ]);
    assert.deepEqual(requests[0].filters, [{ name: "File", extensions: ["md", "txt"] }]);
  });

  test("a save to a network location is refused, not taken for a cancel", async () => {
    writeFileSync(dialogFile, JSON.stringify("sftp://files.example/share/chosen.md"));
    assert.deepEqual(await driver.invoke("plugin:dialog|save", {}), {
      ok: false,
      error: "Cannot save at this location",
      type: "string",
    });
  });

  test("the opener opens web, mail and phone links and nothing else", async () => {
    for (const url of ["https://example.org/a", "mailto:team@example.org", "tel:+123"]) {
      assert.deepEqual(await driver.invoke("plugin:opener|open_url", { url }), { ok: true, value: null });
    }
    for (const url of ["file:///etc/passwd", "javascript:alert(1)", "tavo-media://localhost/x"]) {
      assert.deepEqual(await driver.invoke("plugin:opener|open_url", { url }), {
        ok: false,
        error: `Not allowed to open url ${url}`,
        type: "string",
      });
    }
    assert.deepEqual(readFileSync(openerLog, "utf8").trim().split("\n"), [
      "open https://example.org/a",
      "open mailto:team@example.org",
      "open tel:+123",
    ]);
  });

  test("links that ask for a new window open outside", async () => {
    writeFileSync(openerLog, "");
    await driver.execute(`
      for (const [href, target, ctrlKey] of [["https://example.org/blank", "_blank", false], ["https://example.org/ctrl", "", true], ["file:///etc/hosts", "_blank", false]]) {
        const a = document.createElement("a");
        a.href = href;
        a.target = target;
        document.body.appendChild(a);
        a.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, ctrlKey }));
        a.remove();
      }`);
    await driver.waitFor(() => readFileSync(openerLog, "utf8").split("\n").length > 2, "both links");
    assert.deepEqual(readFileSync(openerLog, "utf8").trim().split("\n"), ["open https://example.org/blank", "open https://example.org/ctrl"]);
    assert.equal(await driver.url(), "tavo-app://localhost/index.html");
  });

  test("notifications, windows, resources and window state", async () => {
    assert.deepEqual(await driver.invoke("plugin:notification|is_permission_granted"), { ok: true, value: true });
    assert.deepEqual(await driver.invoke("plugin:window|get_all_windows"), { ok: true, value: ["main"] });
    assert.deepEqual(await driver.invoke("plugin:window-state|filename"), { ok: true, value: ".window-state.json" });
    assert.deepEqual(await driver.invoke("plugin:resources|close", { rid: 99 }), {
      ok: false,
      error: "resource id 99 is invalid",
      type: "string",
    });
    assert.deepEqual(await driver.invoke("plugin:window|set_size", {}), {
      ok: false,
      error: "plugin:window|set_size not allowed. Command not found",
      type: "string",
    });
    assert.deepEqual(await driver.invoke("plugin:dialog|open", { options: "x" }), {
      ok: false,
      error: "invalid args `options` for command `plugin:dialog|open`: expected a map",
      type: "string",
    });
  });

  test("a panel window shows its page without any bridge", async () => {
    const panel = await reportingServer(`<script>
      fetch("/report", { method: "POST", body: JSON.stringify({
        marker: typeof window.__TAVO_DESKTOP__,
        handler: typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tavo),
      }) });</script>`);
    try {
      const created = await driver.invoke("plugin:webview|create_webview_window", {
        options: { label: "panel-a-1", url: `http://127.0.0.1:${panel.port}/`, title: "Tavo — Panel", width: 1100, height: 780 },
      });
      assert.deepEqual(created, { ok: true, value: null });
      await driver.waitFor(() => panel.reports.length > 0, "the panel page");
      assert.deepEqual(panel.reports[0], { marker: "undefined", handler: "undefined" });
      assert.deepEqual(await driver.invoke("plugin:window|get_all_windows"), { ok: true, value: ["main", "panel-a-1"] });
      const refused = await driver.invoke("plugin:webview|create_webview_window", {
        options: { label: "panel-b", url: "file:///etc/passwd" },
      });
      assert.deepEqual(refused, { ok: false, error: "Not allowed to open url file:///etc/passwd", type: "string" });
    } finally {
      panel.close();
    }
  });

  test("the page has the web platform it relies on", async () => {
    const echo = await echoWebSocketServer();
    try {
      const facts = await pageCall(driver, `
        const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode("abc"));
        const module = await import(document.scripts[0].getAttribute("src"));
        const echoed = await new Promise((resolve, reject) => {
          const ws = new WebSocket("ws://127.0.0.1:" + arguments[0]);
          ws.onopen = () => ws.send("ping");
          ws.onmessage = (e) => { resolve(e.data); ws.close(); };
          ws.onerror = () => reject("websocket failed");
        });
        return {
          secure: isSecureContext,
          uuid: /^[0-9a-f-]{36}$/.test(crypto.randomUUID()),
          digest: [...new Uint8Array(digest)].slice(0, 4),
          module: typeof module,
          echoed,
        };`, [echo.port]);
      assert.deepEqual(facts, { secure: true, uuid: true, digest: [0xba, 0x78, 0x16, 0xbf], module: "object", echoed: "ping" });
    } finally {
      echo.close();
    }
  });

  test("script dialogs work", async () => {
    await driver.execute(`setTimeout(() => { window.confirmed = confirm("Continue?"); }, 0)`);
    await driver.waitFor(async () => (await driver.request("GET", driver.s("/alert/text"))) === "Continue?", "the confirm dialog");
    await driver.request("POST", driver.s("/alert/accept"), {});
    assert.equal(await driver.waitFor(() => driver.execute("return window.confirmed"), "the answer"), true);
  });

  test("plugins are refused from any window but main", async () => {
    const mainHandle = (await driver.windowHandles())[0];
    const { handle } = await driver.newWindow();
    await driver.switchTo(handle);
    await driver.navigate("tavo-app://localhost/index.html");
    assert.match((await driver.invoke("plugin:app|version")).error, /^plugin:app\|version not allowed on window "automation-\d+"$/);
    await driver.request("DELETE", driver.s("/window"));
    await driver.switchTo(mainHandle);
  });
});

describe("state across restarts", () => {
  test("local storage and the window size survive a restart", async () => {
    const home = makeHome();
    let driver;
    try {
      driver = await openApp(home);
      await driver.execute(`localStorage.setItem("tavo.theme", "dark")`);
      await driver.request("POST", driver.s("/window/rect"), { width: 1200, height: 800 });
      await driver.waitFor(async () => (await driver.windowRect()).width === 1200, "the resize");
      await driver.stop();
      await driver.waitFor(() => existsSync(path.join(home.dataDir, ".window-state.json")), "the saved state");

      driver = await openApp(home);
      assert.equal(await driver.execute(`return localStorage.getItem("tavo.theme")`), "dark");
      const rect = await driver.windowRect();
      assert.deepEqual([rect.width, rect.height], [1200, 800]);
    } finally {
      await driver?.stop();
      await home.remove();
    }
  });

  test("the colour scheme follows the desktop's preference", async () => {
    for (const [theme, dark] of [["Adwaita:dark", true], ["Adwaita", false]]) {
      const home = makeHome();
      let driver;
      try {
        driver = await openApp(home, { GTK_THEME: theme });
        assert.equal(await driver.execute(`return matchMedia("(prefers-color-scheme: dark)").matches`), dark, theme);
      } finally {
        await driver?.stop();
        await home.remove();
      }
    }
  });
});
