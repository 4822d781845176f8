// Talking in the older interface in the real window: a message typed and
// sent with Enter goes to the engine once, the reply streams in beside a
// tool group and an approval card, and the finished turn is kept as a
// screenshot.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { openMainContact } from "./legacy_app.mjs";
import { Driver, appBesideEngine, makeHome } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.join(process.cwd(), "artifacts");
const ENTER = "\uE007";

const TURN = {
  intervalMs: 1500,
  events: [
    { method: "event.tool", params: { name: "bash", preview: "git log --oneline -3" } },
    { method: "event.notice", params: { category: "output", text: "4f1c2ab Tighten the upload retry" } },
    { method: "event.notice", params: { category: "output", text: "9d03e11 Add the release checklist" } },
    { method: "approval.request", params: { approvalId: "ap-window", question: "Run `npm test` in the project folder?", allowAlways: true } },
    { method: "event.text", params: { delta: "Two commits landed: " } },
    { method: "event.text", params: { delta: "the upload retry and the release checklist." } },
  ],
};

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);
const text = (driver, selector) => driver.execute("return document.querySelector(arguments[0])?.textContent ?? ''", [selector]);

// Types as a person would, one key at a time.
function type(driver, keys) {
  const actions = [...keys].flatMap((value) => [
    { type: "keyDown", value },
    { type: "keyUp", value },
  ]);
  return driver.request("POST", driver.s("/actions"), { actions: [{ type: "key", id: "keyboard", actions }] });
}

async function keepScreenshot(driver, name) {
  await driver.executeAsync(`const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), Buffer.from(await driver.screenshot(), "base64"));
}

test("a message typed and sent with Enter reaches the engine once and its turn finishes in the window", async () => {
  const home = makeHome();
  const app = appBesideEngine(home, { legacy: { turn: TURN } });
  const driver = await Driver.start({ ...home.env, TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.newSession([], app);
    await driver.setWindowRect({ width: 1100, height: 760 });
    await driver.execute(`localStorage.setItem("tavo.executionView.v1", "standard"); location.reload();`);
    await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button")) > 0, "the start cards", 30000);
    await driver.click(".legacy-boot-card[data-intent=assistant] button");
    await openMainContact(driver);
    await driver.waitFor(async () => (await count(driver, ".talk-composer-box")) > 0, "the composer");

    await driver.click(".talk-composer-box");
    await type(driver, `What changed this week?${ENTER}`);
    await driver.waitFor(async () => (await count(driver, ".talk-approval .talk-card-actions button")) > 0, "the approval card", 20000);
    await driver.click(".talk-approval .talk-card-actions button");
    await driver.waitFor(async () => (await text(driver, ".talk-approval .talk-card-status")) === "Allowed once", "the answered card", 20000);
    await driver.waitFor(
      async () => (await count(driver, ".legacy-busy")) === 0 && (await text(driver, ".legacy-transcript")).includes("the upload retry and the release checklist."),
      "the finished turn",
      30000,
    );
    assert.equal(await count(driver, ".legacy-execution"), 1);
    assert.equal(await driver.execute("return document.querySelector('.talk-composer-box').value"), "");
    await driver.execute("document.querySelector('.legacy-execution').open = true; document.querySelector('.legacy-conversation-pane').scrollTop = 1e9");
    await keepScreenshot(driver, "legacy-talk-finished-turn-en.png");

    const sends = readFileSync(path.join(path.dirname(app), "fake-engine-frames.jsonl"), "utf8")
      .trim()
      .split("\n")
      .map((line) => JSON.parse(line).message)
      .filter((message) => message?.method === "session.submit" || message?.method === "session.send");
    assert.deepEqual(sends.map((message) => message.params.text), ["What changed this week?"]);
  } finally {
    await driver.stop();
    await home.remove();
  }
});
