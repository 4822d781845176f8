// "Models & connections" of the older interface in the real window: the page
// in English and Chinese, the context window in the locale's compact
// notation, and the model list opening above its field near the window's
// bottom; screenshots of each.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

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

// The start card, then settings with Control and comma: it opens on the model connections.
async function openProviders(driver) {
  await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button, .legacy-window")) > 0, "the start cards or the window");
  await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click()");
  await driver.waitFor(async () => (await count(driver, ".legacy-window")) > 0, "the main window");
  await driver.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: ',', ctrlKey: true, bubbles: true }))");
  await driver.waitFor(async () => (await count(driver, ".provider-settings [data-capability=context]")) > 0, "the model connections page");
}

test("the model connections page in both languages, with 1M tokens and the model list above a low field", async () => {
  const home = makeHome();
  const driver = await openApp(home, { TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.setWindowRect({ width: 1280, height: 760 });
    await openProviders(driver);
    assert.equal(await text(driver, "#settings-providers-title"), "Models & connections");
    assert.equal(await text(driver, ".provider-settings [data-capability=context]"), "1M tokens");
    await keepScreenshot(driver, "legacy-providers-en.png");

    // The add form's model field, scrolled to the bottom of the window.
    await driver.execute("document.querySelector('.provider-add').click()");
    await driver.waitFor(async () => (await count(driver, ".provider-add-form [role=combobox]")) > 0, "the add form");
    await driver.execute(`const field = document.querySelector('.provider-add-form [role=combobox]');
      field.scrollIntoView({ block: 'end' });
      field.focus();`);
    await driver.waitFor(async () => (await count(driver, ".provider-combobox-list")) > 0, "the model list");
    const boxes = await driver.execute(`const field = document.querySelector('.provider-add-form [role=combobox]').getBoundingClientRect();
      const list = document.querySelector('.provider-combobox-list');
      const box = list.getBoundingClientRect();
      return { placement: list.dataset.placement, fieldTop: field.top, listBottom: box.bottom, listTop: box.top, height: innerHeight };`);
    assert.equal(boxes.placement, "above", JSON.stringify(boxes));
    assert.ok(boxes.listBottom <= boxes.fieldTop && boxes.listTop >= 8, JSON.stringify(boxes));
    await keepScreenshot(driver, "legacy-providers-model-list.png");

    await driver.execute("localStorage.setItem('tavo.locale', 'zh-Hans'); location.reload()");
    await openProviders(driver);
    assert.equal(await text(driver, ".provider-toolbar span"), "选择模型连接");
    assert.match(await text(driver, ".provider-settings [data-capability=context]"), /^100万 tokens$/);
    await keepScreenshot(driver, "legacy-providers-zh.png");
  } catch (error) {
    await keepScreenshot(driver, "legacy-providers-failure.png");
    throw error;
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
