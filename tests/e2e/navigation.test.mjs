// Window "main" stays on its own page: links and location changes that would
// leave it go to the opener or nowhere, pages that never get a response and
// redirects into our own origin too, subframes still navigate, and a dead
// web process brings the page back.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { reportingServer } from "./loopback_servers.mjs";
import { applicationPid, childrenOf } from "./reply_soak.mjs";
import { exe, makeHome, openApp } from "./webdriver.mjs";

const appPage = "tavo-app://localhost/index.html";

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
    server = await reportingServer("<p>foreign page</p>", { "/into-app": appPage, "/hop": "/framed" });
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

  // A navigation the native side refuses on its own leaves no sign in the
  // page or the opener to wait for, so the check gives a wrong load the time
  // it needs to commit.
  const refusedWithoutTrace = () => new Promise((resolve) => setTimeout(resolve, 500));

  // Callers first wait for the navigation's end (refused in the page, or
  // handed to the opener), so a load that got through would show here.
  async function staysOnOurPage() {
    assert.equal(await driver.url(), appPage);
    assert.deepEqual(await driver.invoke("plugin:app|version"), { ok: true, value: "1.2.1" });
  }

  // Runs `trigger` in the page and answers how the navigation it starts
  // ended for the page: refused before it began, or the page went away.
  const leaveBy = (trigger, args = []) =>
    driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       navigation.addEventListener("navigateerror", () => done("refused"), { once: true });
       addEventListener("pagehide", () => done("left"), { once: true });
       ${trigger}`,
      args,
    );
  const byClick = `const a = document.createElement("a"); a.href = arguments[0]; a.textContent = "x";
                   document.body.appendChild(a); a.click(); a.remove();`;
  const byLocation = "location.href = arguments[0];";

  // The same document, not our page loaded again.
  const markPage = () => driver.execute("return (window.__keptPage = String(Math.random()))");
  const markOf = () => driver.execute("return window.__keptPage");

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
    await refusedWithoutTrace();
    await staysOnOurPage();
    assert.ok(!opened().some((line) => line.includes("file:")));
  });

  for (const target of ["about:blank", "about:srcdoc"]) {
    for (const [how, trigger] of [["a click", byClick], ["location", byLocation]]) {
      test(`${target} by ${how} leaves main on its page`, async () => {
        const mark = await markPage();
        assert.equal(await leaveBy(trigger, [target]), "refused");
        assert.equal(await markOf(), mark);
        await staysOnOurPage();
      });
    }
  }

  test("a web address that redirects into our own origin leaves main on its page", async () => {
    const mark = await markPage();
    await driver.execute(byLocation, [`http://127.0.0.1:${server.port}/into-app`]);
    await driver.waitFor(() => server.requested.includes("/into-app"), "the redirect");
    await refusedWithoutTrace();
    await staysOnOurPage();
    assert.equal(await markOf(), mark);
    assert.ok(!opened().some((line) => line.includes("into-app")));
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

  test("subframes still load srcdoc, about:blank and web pages, redirected ones too", async () => {
    const seen = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       const load = (set) => new Promise((resolve) => {
         const frame = document.createElement("iframe");
         frame.onload = () => resolve(frame);
         set(frame);
         document.body.appendChild(frame);
       });
       (async () => {
         const srcdoc = await load((f) => { f.srcdoc = "<p id=inner>inside</p>"; });
         const blank = await load((f) => { f.src = "about:blank"; });
         const web = await load((f) => { f.src = arguments[0]; });
         const out = [srcdoc.contentDocument.getElementById("inner")?.textContent, blank.contentWindow.location.href];
         [srcdoc, blank, web].forEach((f) => f.remove());
         return out;
       })().then(done, (e) => done(String(e)));`,
      [`http://127.0.0.1:${server.port}/hop`],
    );
    assert.deepEqual(seen, ["inside", "about:blank"]);
    assert.ok(server.requested.includes("/framed"));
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
