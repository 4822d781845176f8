// The command bridge under heavy concurrent use in the real window: every
// call is answered, and the application survives the idle time after a burst
// (when WebKit lets go of the script context it answers through).
import assert from "node:assert/strict";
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

async function burst(rounds) {
  for (let i = 0; i < rounds; i++) {
    const { answered, wrong } = await soakRound(driver, 4, 100);
    assert.deepEqual(wrong, []);
    assert.equal(answered, 400);
  }
}

test("answers thousands of mixed concurrent calls and outlives the idle time after them", async () => {
  const pid = applicationPid(driver.child.pid, exe);
  assert.ok(pid, "the application's process");
  for (let cycle = 0; cycle < 2; cycle++) {
    await burst(3);
    // Longer than the ten seconds after which WebKit releases its script
    // context; the crash this guards against came then.
    await sleep(12_000);
    process.kill(pid, 0);
  }
  await burst(1);
});
