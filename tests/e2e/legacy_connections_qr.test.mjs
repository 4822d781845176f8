// The older interface's QR codes in the real window: the WeChat login code
// (260 px) and the phone pairing code (320 px) are drawn by WebKitGTK, kept
// as screenshots, and read back from them with zbarimg.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { waitForSpaceDirectory } from "./legacy_app.mjs";
import { makeHome, openApp } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.join(process.cwd(), "artifacts");

async function keepScreenshot(driver, name) {
  await driver.executeAsync(`const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
  mkdirSync(artifacts, { recursive: true });
  const file = path.join(artifacts, name);
  writeFileSync(file, Buffer.from(await driver.screenshot(), "base64"));
  return file;
}

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);
const pressControl = (driver, key) =>
  driver.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: arguments[0], ctrlKey: true, bubbles: true }))", [key]);
const clickButton = (driver, label) =>
  driver.execute("const b = [...document.querySelectorAll('button')].find((e) => e.textContent === arguments[0]); b?.click(); return !!b;", [label]);

// Scrolls the code into view and answers its drawn size and its payload's source.
async function showQr(driver, kind) {
  const selector = `img[data-qr="${kind}"]`;
  await driver.waitFor(async () => (await driver.execute("const i = document.querySelector(arguments[0]); return !!i && i.complete && i.naturalWidth > 0;", [selector])), `the ${kind} QR code`);
  return driver.execute("const i = document.querySelector(arguments[0]); i.scrollIntoView({ block: 'center' }); const r = i.getBoundingClientRect(); return [Math.round(r.width), Math.round(r.height)];", [selector]);
}

const readQr = (file) => execFileSync("zbarimg", ["--quiet", "--raw", file], { encoding: "utf8", timeout: 20_000 }).trim();

test("the WeChat login and phone pairing QR codes render and read back", async () => {
  const home = makeHome();
  const driver = await openApp(home, { TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button")) > 0, "the start cards");
    await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button').click()");
    await driver.waitFor(async () => (await count(driver, ".legacy-window")) > 0, "the main window");
    await waitForSpaceDirectory(driver);
    await pressControl(driver, ",");
    await driver.click(".settings-nav-item[data-section=connections]");
    await driver.waitFor(() => clickButton(driver, "Log in again"), "the WeChat login button", 30_000);
    assert.deepEqual(await showQr(driver, "weixin-login"), [260, 260]);
    const login = readQr(await keepScreenshot(driver, "legacy-qr-weixin-260.png"));
    assert.match(login, /^https:\/\/login\.weixin\.invalid\/qr\?session=login-\d+$/);

    await driver.click(".settings-nav-item[data-section=mobile]");
    await driver.waitFor(() => clickButton(driver, "Create pairing QR"), "the pairing button");
    assert.deepEqual(await showQr(driver, "pairing"), [320, 320]);
    const pairing = readQr(await keepScreenshot(driver, "legacy-qr-pairing-320.png"));
    assert.match(pairing, /^tavo:\/\/pair\?v=1&region=global&code=TAVO_[A-Za-z0-9_-]+&expires=\d{10}$/);
  } catch (error) {
    await keepScreenshot(driver, "legacy-qr-failure.png").catch(() => {});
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
