// The scheduled-task board in the real window: Control with 3 opens it on
// the settings page with the engine's schedules, and a run opens read-only
// in the automation zone; both are kept as screenshots.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { makeHome, openApp } from "./webdriver.mjs";
import { count, keepScreenshot, pressControl } from "./window_shots.mjs";

test("Control with 3 shows the scheduled tasks, and a run opens read-only", async () => {
  const home = makeHome();
  const driver = await openApp(home, { TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button, .legacy-window")) > 0, "the start cards or the window");
    await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click()");
    await driver.waitFor(async () => (await count(driver, ".legacy-window")) > 0, "the main window");
    await pressControl(driver, "3");
    await driver.waitFor(async () => (await count(driver, ".automation-row")) > 0, "the schedules");
    const counts = await driver.execute("return [...document.querySelectorAll('.automation-nav-count')].slice(0, 4).map((node) => node.textContent)");
    assert.deepEqual(counts, ["11", "5", "1", "5"]);
    await keepScreenshot(driver, "legacy-automations-board.png");

    await driver.execute("document.querySelector('.automation-nav-item[data-view=runs]').click()");
    await driver.waitFor(async () => (await count(driver, ".automation-run")) > 0, "the run history");
    await driver.execute("[...document.querySelectorAll('.automation-run')].find((run) => run.textContent.includes('Morning digest')).querySelector('button').click()");
    await driver.waitFor(async () => (await count(driver, ".legacy-window[data-zone=auto] .automation-replay")) > 0, "the run's replay");
    await keepScreenshot(driver, "legacy-automations-replay.png");
  } catch (error) {
    await keepScreenshot(driver, "legacy-automations-failure.png");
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
