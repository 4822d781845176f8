// The organization desk in the real window: the board and a task's dossier
// of an organization with a configured desk, kept as screenshots in English
// and Chinese.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { appBesideEngine, Driver, makeHome } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.join(process.cwd(), "artifacts");
const scenario = { legacy: { organization: true, desk: {}, capabilities: { features: { add: ["collaboration.remote.v1"] } } } };

async function keepScreenshot(driver, name) {
  await driver.executeAsync(`const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), Buffer.from(await driver.screenshot(), "base64"));
}

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);
const text = (driver, selector) => driver.execute("return document.querySelector(arguments[0])?.textContent ?? ''", [selector]);

// From the start cards (or the window a reload kept) to the desk's board.
async function openBoard(driver) {
  await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button, .legacy-window")) > 0, "the start cards or the window");
  await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click()");
  await driver.waitFor(async () => (await count(driver, "[data-entry='core.groups']")) > 0, "the Groups entry");
  await driver.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: '4', ctrlKey: true, bubbles: true }))");
  await driver.waitFor(async () => (await count(driver, ".groups-task")) > 0, "the task cards");
}

async function openDossier(driver) {
  await driver.execute(`[...document.querySelectorAll('.groups-task')].find((card) => card.textContent.includes('Invoice PDF misses the tax line')).click()`);
  await driver.waitFor(async () => (await count(driver, ".groups-dossier .groups-claim")) > 0, "the dossier");
}

let home;
let driver;

before(async () => {
  home = makeHome();
  const app = appBesideEngine(home, scenario);
  driver = await Driver.start({ ...home.env, TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  await driver.newSession([], app);
});

after(async () => {
  await driver?.stop();
  await home?.remove();
});

test("the desk board and a task dossier in English and Chinese", async () => {
  try {
    await openBoard(driver);
    assert.match(await text(driver, ".groups-organization[aria-current=page]"), /Northwind Research/);
    await keepScreenshot(driver, "legacy-groups-board-en.png");
    await openDossier(driver);
    assert.equal(await text(driver, ".groups-claim"), "Claim task");
    await keepScreenshot(driver, "legacy-groups-dossier-en.png");

    await driver.execute("localStorage.setItem('tavo.locale', 'zh-Hans'); location.reload()");
    await openBoard(driver);
    await keepScreenshot(driver, "legacy-groups-board-zh.png");
    await openDossier(driver);
    assert.notEqual(await text(driver, ".groups-claim"), "Claim task");
    await keepScreenshot(driver, "legacy-groups-dossier-zh.png");
  } catch (error) {
    await keepScreenshot(driver, "legacy-groups-failure.png");
    throw error;
  }
});
