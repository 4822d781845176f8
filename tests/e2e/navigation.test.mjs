// Window "main" stays on its own page: links and location changes that would
// leave it go to the opener or nowhere, subframes still navigate, and a dead
// web process brings the page back.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { reportingServer } from "./loopback_servers.mjs";
import { applicationPid, childrenOf } from "./reply_soak.mjs";
import { exe, makeHome, openApp } from "./webdriver.mjs";

const appPage = "tavo-app://localhost/index.html";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

describe("window main keeps its page", () => {
  let home;
  let driver;
  let openerLog;
  let server;
  let app;
  const opened = () => (existsSync(openerLog) ? readFileSync(openerLog, "utf8").split("\n").filter(Boolean) : []);

  before(async () => {
    home = makeHome();
    openerLog = path.join(home.home, "opener.log");
    server = await reportingServer("<p>foreign page</p>");
    driver = await openApp(home, { TAVO_TEST_OPENER_LOG: openerLog });
  });
  after(async () => {
    await driver?.stop();
    // A session that lost its web process may leave the application behind.
    try {
      if (app) process.kill(app, "SIGTERM");
    } catch {
      // Already gone.
    }
    server?.close();
    await home?.remove();
  });

  async function staysOnOurPage() {
    // The guard stops the load as it starts; give a wrong load time to commit.
    await sleep(500);
    assert.equal(await driver.url(), appPage);
    assert.deepEqual(await driver.invoke("plugin:app|version"), { ok: true, value: "1.2.1" });
  }

  test("a plain link to a web page opens through the opener", async () => {
    const url = `http://127.0.0.1:${server.port}/plain`;
    await driver.execute(
      `const a = document.createElement("a"); a.href = arguments[0]; a.textContent = "x";
       document.body.appendChild(a); a.click(); a.remove();`,
      [url],
    );
    await driver.waitFor(() => opened().includes(`open ${url}`), "the opener");
    await staysOnOurPage();
  });

  test("a location change is refused; web addresses go to the opener, others nowhere", async () => {
    const web = `http://127.0.0.1:${server.port}/location`;
    await driver.execute("location.href = arguments[0]", [web]);
    await driver.waitFor(() => opened().includes(`open ${web}`), "the opener");
    await staysOnOurPage();
    await driver.execute("location.href = 'file:///etc/hostname'");
    await staysOnOurPage();
    assert.ok(!opened().some((line) => line.includes("file:")));
  });

  test("a new window from the page opens through the opener", async () => {
    const url = `http://127.0.0.1:${server.port}/popup`;
    // A real click, so the page holds the user gesture window.open needs.
    await driver.execute(
      `const b = document.createElement("button"); b.id = "popup"; b.textContent = "open";
       b.style = "position:fixed;left:10px;top:10px;z-index:99999";
       b.onclick = () => { window.open(arguments[0]); b.remove(); };
       document.body.appendChild(b);`,
      [url],
    );
    const button = await driver.request("POST", driver.s("/element"), { using: "css selector", value: "#popup" });
    await driver.request("POST", driver.s(`/element/${Object.values(button)[0]}/click`), {});
    await driver.waitFor(() => opened().includes(`open ${url}`), "the opener");
    assert.deepEqual(await driver.windowHandles().then((h) => h.length), 1);
  });

  test("a subframe still loads its own page", async () => {
    const seen = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       const frame = document.createElement("iframe");
       frame.onload = () => done("loaded");
       frame.src = arguments[0];
       document.body.appendChild(frame);`,
      [`http://127.0.0.1:${server.port}/framed`],
    );
    assert.equal(seen, "loaded");
    await staysOnOurPage();
  });

  test("the page comes back after its web process is killed", async () => {
    app = applicationPid(driver.child.pid, exe);
    assert.ok(app, "the application's process");
    const webProcess = () =>
      childrenOf(app).find((pid) => readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("WebKitWebProcess"));
    const killed = webProcess();
    assert.ok(killed, "the web process");
    process.kill(killed, "SIGKILL");
    // The automation session ends with the web process, so the application's
    // own report and its process tree tell what happened next.
    await driver.waitFor(() => driver.stderr().includes('window "main" loaded its page again'), "the page to load again", 20000);
    process.kill(app, 0);
    const replacement = webProcess();
    assert.ok(replacement && replacement !== killed, "a new web process");
  });
});
