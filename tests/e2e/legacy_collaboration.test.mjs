// The collaboration Workspace in the real window: the brand block's launcher
// opens the overlay, a Workspace and its channel show their history, and the
// overlay is kept as screenshots in English and in Traditional Chinese.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { closeLegacyApp } from "./legacy_app.mjs";
import { makeHome, openApp } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.join(process.cwd(), "artifacts");

async function keepScreenshot(driver, name) {
  await driver.executeAsync(`const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), Buffer.from(await driver.screenshot(), "base64"));
}

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);
const text = (driver, selector) => driver.execute("return document.querySelector(arguments[0])?.textContent ?? ''", [selector]);

// A reload finds the running engine and may skip the cards.
async function openOverlay(driver, launcher) {
  await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button, .legacy-collab-launcher")) > 0, "the start cards or the window");
  await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click()");
  await driver.waitFor(async () => (await text(driver, ".legacy-collab-launcher")) === launcher, "the launcher");
  await driver.execute("document.querySelector('.legacy-collab-launcher').click()");
  await driver.waitFor(async () => (await count(driver, ".collab-side select:not([disabled])")) > 0, "the Workspace directory");
  await driver.execute(`const select = document.querySelector('.collab-side select');
    select.value = 'ws-northwind';
    select.dispatchEvent(new Event('change', { bubbles: true }));`);
  await driver.waitFor(async () => (await count(driver, ".collab-message-list .collab-message")) === 20, "the channel history");
}

test("the collaboration Workspace overlay in English and Traditional Chinese", async () => {
  const home = makeHome();
  const driver = await openApp(home, { TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await openOverlay(driver, "Open collaboration Workspace →");
    assert.equal(await text(driver, ".collab-header h1"), "# general");
    assert.equal(await count(driver, ".legacy-window:not([hidden])"), 0);
    await keepScreenshot(driver, "legacy-collaboration-en.png");

    await driver.execute("localStorage.setItem('tavo.locale', 'zh-Hans'); location.reload()");
    await openOverlay(driver, "開啟協作 Workspace →");
    assert.equal(await text(driver, ".collab-boundary"), "頻道協作預覽 · 尚未啟用 Agent 執行、檔案或金鑰共享");
    const time = await text(driver, ".collab-message time");
    assert.match(time, /^(上午|下午)?\d{2}:\d{2}$/);
    await keepScreenshot(driver, "legacy-collaboration-zh.png");
  } catch (error) {
    await keepScreenshot(driver, "legacy-collaboration-failure.png");
    throw error;
  } finally {
    await closeLegacyApp(driver, home);
  }
});
