// The dock's "Agent collaboration" view in the real window: a delegated code
// task's "Copy CLI recovery command" puts the quoted command on the display's
// clipboard, read back by a separate program.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { openMainContact } from "./legacy_app.mjs";
import { makeHome, openApp } from "./webdriver.mjs";
import { count, keepScreenshot } from "./window_shots.mjs";

const clipboardText = () => execFileSync(process.env.TAVO_CLIPBOARD_TEXT_EXE, { env: process.env, timeout: 5000, encoding: "utf8" });

test("Copy CLI recovery command puts the quoted command on the clipboard", { skip: !process.env.TAVO_CLIPBOARD_TEXT_EXE }, async () => {
  const home = makeHome();
  const driver = await openApp(home, { TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button, .legacy-window")) > 0, "the start cards or the window");
    await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click()");
    await openMainContact(driver);
    await driver.waitFor(async () => (await count(driver, ".dock-launcher-anchor > button")) > 0, "the dock launcher");
    await driver.click(".dock-launcher-anchor > button");
    await driver.execute("[...document.querySelectorAll('[role=menuitem]')].find((item) => /Agent (collaboration|协作)/.test(item.textContent)).click()");
    const button = "[data-task] button[title*=\"'\\\"'\\\"'\"]";
    await driver.waitFor(async () => (await count(driver, button)) > 0, "a code task whose provider id needs quoting");
    const command = await driver.execute("return document.querySelector(arguments[0]).title", [button]);
    // WebKit takes a clipboard write only within the click that asks for it.
    await driver.click(button);
    await driver.waitFor(() => clipboardText() === command, "the command on the clipboard");
    assert.match(command, /'"'"'/);
    await keepScreenshot(driver, "legacy-dock-team.png");
  } catch (error) {
    await keepScreenshot(driver, "legacy-dock-team-failure.png");
    throw error;
  } finally {
    const record = path.join(home.home, ".tavo", "serve.json");
    try {
      const { pid } = JSON.parse(readFileSync(record, "utf8"));
      await driver.invoke("terminate_legacy_serve", { expectedPid: pid });
    } catch {
      // No engine was started.
    }
    await driver.stop();
    await home.remove();
  }
});
