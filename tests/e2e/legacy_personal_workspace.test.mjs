// The older interface in the real window takes the person's home folder from
// the desktop: "Create a colleague" starts the main agent's conversation in
// <home>/.tavo/workspace, never in a folder with a literal "~".
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { appBesideEngine, Driver, makeHome } from "./webdriver.mjs";

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);

function sentParams(app, method) {
  const log = path.join(path.dirname(app), "fake-engine-frames.jsonl");
  if (!existsSync(log)) return [];
  return readFileSync(log, "utf8")
    .split("\n")
    .filter(Boolean)
    .map((line) => JSON.parse(line).message)
    .filter((message) => message?.method === method)
    .map((message) => message.params);
}

test("Create a colleague starts in the personal workspace under the desktop's home folder", async () => {
  const home = makeHome();
  const app = appBesideEngine(home, { legacy: { capabilities: { features: { add: ["agent.creation.v1"] } } } });
  const driver = await Driver.start({ ...home.env, TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.newSession([], app);
    await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button, .legacy-window")) > 0, "the start cards or the window", 60_000);
    await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click()");
    await driver.waitFor(async () => (await count(driver, ".legacy-new-menu > button")) > 0, "the New menu", 60_000);
    await driver.execute("document.querySelector('.legacy-new-menu > button').click()");
    // The entry shows only once the home folder is known.
    await driver.waitFor(
      () => driver.execute("return [...document.querySelectorAll('.legacy-new-menu [role=menuitem]')].some((item) => item.textContent.includes('Create a colleague'))"),
      "the colleague creation entry",
    );
    const before = sentParams(app, "session.create").length;
    await driver.execute("[...document.querySelectorAll('.legacy-new-menu [role=menuitem]')].find((item) => item.textContent.includes('Create a colleague')).click()");
    await driver.waitFor(async () => sentParams(app, "session.create").length > before, "the new conversation");
    assert.deepEqual(sentParams(app, "session.create").at(-1), { cwd: path.join(home.home, ".tavo", "workspace") });
    await driver.waitFor(async () => (await count(driver, ".legacy-window[data-zone=chat] .legacy-conversation-pane")) > 0, "the conversation in chat");
  } finally {
    try {
      const { pid } = JSON.parse(readFileSync(path.join(home.home, ".tavo", "serve.json"), "utf8"));
      await driver.invoke("terminate_legacy_serve", { expectedPid: pid });
    } catch {
      // No engine was started.
    }
    await driver.stop();
    await home.remove();
  }
});
