// The older engine started, read back and stopped from the page, with the
// fake engine installed beside the executable.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, readlinkSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { Driver, makeHome } from "./webdriver.mjs";

function isAlive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

test("start_serve, read_discovery, read_serve_log and terminate_legacy_serve from the page", async () => {
  const home = makeHome();
  const driver = await Driver.start(home.env);
  const record = path.join(home.home, ".tavo", "serve.json");
  let sleeper;
  try {
    await driver.newSession();
    await driver.waitFor(async () => (await driver.execute("return document.readyState")) === "complete", "the page");

    const started = await driver.invoke("start_serve");
    assert.equal(started.ok, true, JSON.stringify(started));
    const pid = started.value;
    const text = await driver.waitFor(async () => {
      const answer = await driver.invoke("read_discovery");
      return typeof answer.value === "string" && JSON.parse(answer.value).pid === pid ? answer.value : null;
    }, "the engine's record");
    assert.equal(text, readFileSync(record, "utf8"));
    const { host, port } = JSON.parse(text);
    assert.equal(host, "127.0.0.1");
    assert.deepEqual(await driver.invoke("read_serve_log"), {
      ok: true,
      value: `fake engine: tavo serve listening on 127.0.0.1:${port}`,
    });

    assert.deepEqual(await driver.invoke("terminate_legacy_serve", { expectedPid: pid }), { ok: true, value: null });
    assert.equal(isAlive(pid), false);
    assert.equal(existsSync(record), false);
    assert.deepEqual(await driver.invoke("read_discovery"), { ok: true, value: null });

    // A record that names some other program never gets it stopped.
    sleeper = spawn("sleep", ["30"], { stdio: "ignore" });
    mkdirSync(path.dirname(record), { recursive: true, mode: 0o700 });
    writeFileSync(record, JSON.stringify({ host: "127.0.0.1", port: 1, token: "t", pid: sleeper.pid }), { mode: 0o600 });
    const sleepPath = readlinkSync(`/proc/${sleeper.pid}/exe`);
    assert.deepEqual(await driver.invoke("terminate_legacy_serve", { expectedPid: sleeper.pid }), {
      ok: false,
      error: `refusing to stop pid ${sleeper.pid}: ${sleepPath} is not a Desktop-managed Tavo engine`,
      type: "string",
    });
    assert.equal(isAlive(sleeper.pid), true);
    assert.equal(existsSync(record), true);
  } finally {
    sleeper?.kill("SIGKILL");
    await driver.stop();
    await home.remove();
  }
});
