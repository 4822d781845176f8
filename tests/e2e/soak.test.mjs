// The command bridge under sustained heavy use in the real window: every
// call is answered rightly, and the application survives the idle time after
// the load (when WebKit lets go of the script context it answers through).
// Answer values built anywhere but in the message's own script context took
// the process down within seconds of load like this.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, test } from "node:test";

import { applicationPid, soakRound } from "./reply_soak.mjs";
import { exe, makeHome, openApp } from "./webdriver.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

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

// A process that has died but is not yet reaped still answers signal 0.
function alive(pid) {
  try {
    process.kill(pid, 0);
    return !/\) [ZX] /.test(readFileSync(`/proc/${pid}/stat`, "utf8"));
  } catch {
    return false;
  }
}

function assertAlive(pid) {
  assert.ok(alive(pid), "the application's process has ended");
}

async function checkedRound(pid, load) {
  let outcome;
  try {
    outcome = await soakRound(driver, load);
  } catch (error) {
    // A lost script call is how the driver reports a dying application.
    for (const end = Date.now() + 2000; Date.now() < end && alive(pid); await sleep(100));
    assertAlive(pid);
    throw error;
  }
  assert.deepEqual(outcome.wrong, []);
  assert.equal(outcome.answered, load.oneAtATime + load.inFlight);
  assertAlive(pid);
}

// Longer than the ten seconds after which WebKit releases its script
// context, watching the process all the while.
async function idle(pid, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(250)) assertAlive(pid);
}

test("answers rounds of 10,000 calls in bursts of 400 and calls one at a time, and outlives the idle after them", async () => {
  const pid = applicationPid(driver.child.pid, exe);
  assert.ok(pid, "the application's process");
  for (let round = 0; round < 5; round++) await checkedRound(pid, { oneAtATime: 1000, inFlight: 10_000, burst: 400 });
  await idle(pid, 15_000);
  await checkedRound(pid, { oneAtATime: 100, inFlight: 400, burst: 400 });
});
