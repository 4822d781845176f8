// The talent market in the real window: opened from the hiring dialog, its
// roster and a candidate's dossier with the generated portraits loaded from
// the embedded assets, kept as screenshots in English and Chinese.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { makeHome, openApp } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.join(process.cwd(), "artifacts");
const LEDGER = "agency-agents/finance/bookkeeper-controller";

async function keepScreenshot(driver, name) {
  await driver.executeAsync(`const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), Buffer.from(await driver.screenshot(), "base64"));
}

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);
const click = (driver, selector) => driver.execute("document.querySelector(arguments[0]).click()", [selector]);

// Every portrait image inside `selector` has arrived and decoded.
const portraitsLoaded = (driver, selector) =>
  driver.execute(
    `const images = [...document.querySelectorAll(arguments[0] + ' img.agent-portrait-image')];
     return images.length > 0 && images.every((image) => image.complete && image.naturalWidth === 192);`,
    [selector],
  );

async function openMarket(driver, manualHire) {
  await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button, .legacy-window")) > 0, "the start cards or the window");
  await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click()");
  await driver.waitFor(async () => (await count(driver, ".legacy-new-menu > button")) > 0, "the New menu");
  await click(driver, ".legacy-new-menu > button");
  await driver.execute(`[...document.querySelectorAll('[role=menuitem]')].find((item) => item.textContent.includes(arguments[0])).click()`, [manualHire]);
  await driver.waitFor(async () => (await count(driver, ".legacy-hire .legacy-link")) > 0, "the way into the market");
  await click(driver, ".legacy-hire .legacy-link");
  await driver.waitFor(async () => (await count(driver, ".talent-card")) === 48, "the first page of candidates");
  // The first row is what a person sees first; its portraits come from the application's assets.
  await driver.waitFor(() => portraitsLoaded(driver, ".talent-cards li:nth-child(-n+4)"), "the first row's portraits");
}

async function openLedger(driver) {
  await click(driver, `.talent-card[data-blueprint-id="${LEDGER}"]`);
  await driver.waitFor(() => portraitsLoaded(driver, ".talent-dossier"), "the dossier's portrait");
}

test("the talent market and a dossier with their portraits, in English and Chinese", async () => {
  const home = makeHome();
  const driver = await openApp(home, { TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await openMarket(driver, "Set up a colleague manually");
    assert.equal(await driver.execute("return document.querySelector('.talent-roster h3').textContent"), "308 candidates View details first; selecting a card does not hire");
    await keepScreenshot(driver, "legacy-talent-market-en.png");
    await openLedger(driver);
    assert.equal(await driver.execute("return document.querySelector('.talent-dossier h3').textContent"), "Ledger");
    await keepScreenshot(driver, "legacy-talent-dossier-en.png");

    await driver.execute("localStorage.setItem('tavo.locale', 'zh-Hans'); location.reload()");
    await openMarket(driver, "手动设置同事");
    assert.equal(await driver.execute("return document.querySelector('.talent-head h2').textContent"), "人才中心");
    await keepScreenshot(driver, "legacy-talent-market-zh.png");
    await openLedger(driver);
    assert.equal(await driver.execute("return document.querySelector('.talent-dossier h3').textContent"), "账衡");
    await keepScreenshot(driver, "legacy-talent-dossier-zh.png");
  } catch (error) {
    await keepScreenshot(driver, "legacy-talent-failure.png");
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
