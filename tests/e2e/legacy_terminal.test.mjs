// The managed terminal's mirror in the real window: it attaches, shows the
// engine's coloured output, echoes what the keyboard types, and tells the
// engine the new size once after the window is resized.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { closeLegacyApp } from "./legacy_app.mjs";
import { appBesideEngine, Driver, makeHome } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.join(process.cwd(), "artifacts");
const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);
const rowsText = (driver) => driver.execute("return document.querySelector('.external-terminal .xterm-rows')?.textContent ?? ''");

function framesOf(app, method) {
  const log = path.join(path.dirname(app), "fake-engine-frames.jsonl");
  if (!existsSync(log)) return [];
  return readFileSync(log, "utf8").trim().split("\n").map((line) => JSON.parse(line)).filter((frame) => frame.message?.method === method);
}

async function keepScreenshot(driver, name) {
  await driver.executeAsync(`const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), Buffer.from(await driver.screenshot(), "base64"));
}

test("the terminal mirror attaches, colours output, echoes typing and resizes once", async () => {
  const home = makeHome();
  const app = appBesideEngine(home, {});
  const driver = await Driver.start({ ...home.env, TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.newSession([], app);
    await driver.setWindowRect({ width: 1280, height: 860 });
    await driver.waitFor(
      async () => (await count(driver, ".external-entry button")) > 0 || (await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click(); return false;")),
      "the colleagues sidebar",
      30000,
    );
    await driver.click(".external-entry button");
    await driver.waitFor(async () => (await count(driver, ".external-side-session")) > 0, "the managed sessions");
    await driver.execute(`[...document.querySelectorAll('.external-side-session')].find((row) => row.textContent.includes('API server on Tavo Live')).click()`);
    await driver.waitFor(async () => (await count(driver, ".external-inspector [role=tab]")) === 2, "the terminal tab");
    await driver.execute("document.querySelectorAll('.external-inspector [role=tab]')[1].click()");
    await driver.waitFor(async () => (await count(driver, ".external-terminal[data-state=control]")) > 0, "local control", 20000);
    await driver.waitFor(async () => (await rowsText(driver)).includes("tavo-live:~/api$"), "the prompt");
    const coloured = await driver.execute("return [...document.querySelectorAll('.external-terminal .xterm-rows span')].some((span) => /xterm-fg-/.test(span.className))");
    assert.equal(coloured, true, "the prompt is drawn in colour");

    await driver.click(".external-terminal-screen");
    await driver.pressKeys("p");
    await driver.pressKeys("w");
    await driver.pressKeys("d");
    await driver.waitFor(async () => (await rowsText(driver)).includes("$ pwd"), "the echo of typed keys");
    assert.ok(framesOf(app, "external.sessions.terminal.raw-input").length >= 1);

    const before = framesOf(app, "external.sessions.terminal.resize").length;
    await driver.setWindowRect({ width: 1100, height: 760 });
    await driver.waitFor(async () => framesOf(app, "external.sessions.terminal.resize").length > before, "the resize request");
    // Let any further debounced request land before counting.
    await new Promise((resolve) => setTimeout(resolve, 600));
    assert.equal(framesOf(app, "external.sessions.terminal.resize").length, before + 1);
    await keepScreenshot(driver, "legacy-terminal-mirror.png");
  } catch (error) {
    await keepScreenshot(driver, "legacy-terminal-failure.png").catch(() => {});
    throw error;
  } finally {
    await closeLegacyApp(driver, home);
  }
});
