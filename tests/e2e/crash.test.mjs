// Crash reports and restarts with the real application: a killed run is
// offered to the user at the next start and sent through the dialog to a
// loopback HTTPS intake; a renderer failure becomes the pending report; both
// restart commands come back as a new process.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, readdirSync, utimesSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { freePort, installBoardPlugin, isRunning } from "./board_plugin.mjs";
import { crashIntakeScript, makeCertificates, startServer } from "./https_servers.mjs";
import { makeHome, openApp } from "./webdriver.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitUntil(check, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const markerPids = (dir) =>
  existsSync(dir) ? readdirSync(dir).flatMap((n) => (/^desktop-run-(\d+)\.active$/.exec(n) ? [Number(n.slice(12, -7))] : [])) : [];

describe("crash reports and restarts in the real window", () => {
  let home;
  let intake;
  let intakeEnv;
  let crashDir;
  let pendingFile;
  const drivers = [];
  const restarted = [];
  let panelPid;

  async function open() {
    const driver = await openApp(home, intakeEnv);
    drivers.push(driver);
    return driver;
  }

  // The pid of the one run whose marker is armed, other than `others`.
  const armedRun = (others = []) =>
    waitUntil(() => markerPids(crashDir).find((pid) => !others.includes(pid) && isRunning(pid)), "a run to arm its marker");

  // Asks the page for a restart, which never answers, and waits for the new process.
  async function restartThrough(driver, command, oldPid) {
    // The process may end before the driver hears back from the page.
    await driver.execute(`window.__TAVO_DESKTOP__.invoke(${JSON.stringify(command)}); return true;`).catch(() => {});
    const newPid = await armedRun([oldPid]);
    restarted.push(newPid);
    await waitUntil(() => !isRunning(oldPid), "the old process to end");
    return newPid;
  }

  async function stopRestarted(pid) {
    process.kill(pid, "SIGTERM");
    await waitUntil(() => !isRunning(pid), "the restarted process to end");
  }

  before(async () => {
    home = makeHome();
    installBoardPlugin(home.home);
    const work = path.join(home.home, "intake");
    mkdirSync(work, { recursive: true });
    const certificates = makeCertificates(work);
    intake = { dir: work, ...(await startServer(crashIntakeScript, work, certificates)) };
    intakeEnv = {
      TAVO_TEST_CRASH_INTAKE_ORIGIN: `https://127.0.0.1:${intake.port}`,
      TAVO_TEST_CRASH_INTAKE_CA_FILE: certificates.ca,
    };
    crashDir = path.join(home.dataDir, "crash-reports");
    pendingFile = path.join(crashDir, "pending-crash-report.json");
  });

  after(async () => {
    for (const driver of drivers) await driver.stop();
    for (const pid of [...restarted, ...markerPids(crashDir ?? ""), panelPid]) if (pid && isRunning(pid)) process.kill(pid, "SIGKILL");
    intake?.stop();
    await home?.remove();
  });

  test("a killed run is offered at the next start and sent through the dialog", async () => {
    const first = await open();
    const killed = await armedRun();
    process.kill(killed, "SIGKILL");
    await waitUntil(() => !isRunning(killed), "the killed run to end");
    await first.stop();

    const driver = await open();
    const title = await driver.waitFor(
      async () => driver.execute("return document.querySelector('.crash-dialog h2')?.textContent ?? ''"),
      "the crash dialog",
    );
    assert.equal(title, "Help us diagnose the last unexpected exit");
    assert.equal(JSON.parse(readFileSync(pendingFile, "utf8")).kind, "unclean_exit");
    assert.ok(!markerPids(crashDir).includes(killed));

    await driver.execute(`
      const note = document.querySelector('.crash-dialog textarea');
      const setValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set;
      setValue.call(note, 'It closed while I typed');
      note.dispatchEvent(new Event('input', { bubbles: true }));
      document.querySelectorAll('.crash-dialog .crash-actions button')[1].click();
      return true;`);
    const receipt = await driver.waitFor(
      async () => driver.execute("return document.querySelector('.crash-receipt code')?.textContent ?? ''"),
      "the receipt",
    );
    assert.equal(receipt, "r-1");
    const sent = readFileSync(path.join(intake.dir, "requests"), "utf8").trim().split("\n").map((l) => JSON.parse(l));
    assert.equal(sent.length, 1);
    assert.equal(sent[0].path, "/v1/desktop/crash-reports");
    assert.equal(sent[0].headers["User-Agent"], "Tavo-Desktop/1.2.1");
    const body = JSON.parse(sent[0].body);
    assert.equal(body.kind, "unclean_exit");
    assert.equal(body.userDescription, "It closed while I typed");
    assert.ok(!existsSync(pendingFile));
  });

  test("a renderer failure in the page becomes the pending report", async () => {
    const driver = drivers.at(-1);
    const answer = await driver.invoke("record_renderer_failure", { errorName: "Type Error!", componentNames: ["Composer"] });
    assert.deepEqual(answer, { ok: true, value: null });
    const pending = await driver.invoke("pending_crash_report");
    assert.equal(pending.value.kind, "renderer_exception");
    assert.equal(pending.value.summary, "TypeError reached the Tavo renderer recovery boundary");
    assert.deepEqual(JSON.parse(readFileSync(pendingFile, "utf8")), pending.value);
    assert.deepEqual(await driver.invoke("discard_pending_crash_report"), { ok: true, value: null });
    assert.ok(!existsSync(pendingFile));
  });

  test("restart_after_update comes back as a new process with the marker pending", async () => {
    const driver = drivers.at(-1);
    const oldPid = await armedRun();
    // A run that ended before the update: the restart explains it.
    const replaced = path.join(crashDir, "desktop-run-2147483000.active");
    writeFileSync(replaced, "1\n");
    utimesSync(replaced, new Date(1000), new Date(1000));
    // A panel this run launched is stopped, as at a normal exit.
    const port = await freePort();
    const log = path.join(home.home, "board.log");
    const started = await driver.invoke("start_panel", { command: "board", args: [String(port), log], portHint: port });
    assert.deepEqual(started, { ok: true, value: `http://127.0.0.1:${port}/` });
    panelPid = Number(readFileSync(log + ".pid", "utf8"));
    const newPid = await restartThrough(driver, "restart_after_update", oldPid);
    assert.notEqual(newPid, oldPid);
    await waitUntil(() => !isRunning(panelPid), "the panel to stop");
    assert.equal(readFileSync(path.join(home.dataDir, "update-restart.pending"), "utf8"), "start-bundled-sidecar-once\n");
    await waitUntil(() => !existsSync(replaced), "the replaced run's marker to go");
    assert.ok(!existsSync(pendingFile));
    await stopRestarted(newPid);
    assert.ok(!markerPids(crashDir).includes(newPid), "a normal exit retires the marker");
  });

  test("the next run takes the marker, and desktop_restart_for_update restarts without one", async () => {
    const driver = await open();
    assert.deepEqual(await driver.invoke("take_update_restart_marker"), { ok: true, value: true });
    assert.deepEqual(await driver.invoke("take_update_restart_marker"), { ok: true, value: false });
    const oldPid = await armedRun();
    const newPid = await restartThrough(driver, "desktop_restart_for_update", oldPid);
    assert.notEqual(newPid, oldPid);
    assert.ok(!existsSync(path.join(home.dataDir, "update-restart.pending")));
    assert.ok(!existsSync(pendingFile));
    await stopRestarted(newPid);
  });
});
