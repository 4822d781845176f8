// The work starter in the real window of the older interface: files dragged
// from another program are classified by the desktop and shown as chips; a
// symbolic link or too many items fail the whole drop with the desktop's
// message.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, symlinkSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { closeLegacyApp } from "./legacy_app.mjs";
import { makeHome, openApp } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.join(process.cwd(), "artifacts");
const dragSource = process.env.TAVO_DRAG_SOURCE_EXE;

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);
const chips = (driver) => driver.execute("return [...document.querySelectorAll('.work-starter .attachment-chip')].map((chip) => [chip.dataset.kind, chip.querySelector('.attachment-chip-name').textContent])");
const errorLine = (driver) => driver.execute("return document.querySelector('[data-conversation-error] span')?.textContent ?? ''");

async function keepScreenshot(driver, name) {
  await driver.executeAsync(`const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), Buffer.from(await driver.screenshot(), "base64"));
}

// Drags the files from a window at the screen's corner onto the work starter.
async function dragOnto(driver, files) {
  const source = spawn(dragSource, files, { stdio: ["ignore", "pipe", "ignore"] });
  try {
    await new Promise((resolve) => source.stdout.once("data", resolve));
    const rect = await driver.windowRect();
    const [x, y] = [rect.x + Math.round(rect.width / 2), rect.y + 260];
    execFileSync("xdotool", [
      "mousemove", "100", "100", "mousedown", "1", "sleep", "0.2", "mousemove", "130", "130", "sleep", "0.2",
      "mousemove", String(x), String(y), "sleep", "0.3", "mousemove", String(x + 10), String(y + 10), "sleep", "0.3", "mouseup", "1",
    ]);
  } finally {
    setTimeout(() => source.kill(), 2000).unref();
  }
}

test("files dropped on the work starter become chips; a link or 33 items are refused", { skip: !dragSource }, async () => {
  const home = makeHome();
  const driver = await openApp(home, { TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button, .legacy-window")) > 0, "the start cards or the window");
    await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click()");
    await driver.waitFor(async () => (await count(driver, ".work-starter")) > 0, "the work starter");

    const material = path.join(home.home, "material");
    mkdirSync(material);
    const files = ["notes.md", "Chart.PNG"].map((name) => path.join(material, name));
    for (const file of files) writeFileSync(file, "x");
    await dragOnto(driver, files);
    const shown = await driver.waitFor(async () => {
      const seen = await chips(driver);
      return seen.length === 2 ? seen : null;
    }, "two chips");
    assert.deepEqual(shown, [["file", "notes.md"], ["image", "Chart.PNG"]]);
    await keepScreenshot(driver, "legacy-work-starter-chips.png");

    const link = path.join(material, "link.md");
    symlinkSync(files[0], link);
    await dragOnto(driver, [link]);
    const refused = await driver.waitFor(async () => (await errorLine(driver)) || null, "the refused link");
    assert.match(refused, /link/i);

    await driver.execute("document.querySelector('[data-conversation-error] button').click()");
    const many = Array.from({ length: 33 }, (_, index) => path.join(material, `item-${index}.txt`));
    for (const file of many) writeFileSync(file, "x");
    await dragOnto(driver, many);
    const tooMany = await driver.waitFor(async () => (await errorLine(driver)) || null, "the refused drop");
    assert.equal(tooMany, "too many dropped items (maximum 32)");
    assert.equal((await chips(driver)).length, 2);
  } catch (error) {
    await keepScreenshot(driver, "legacy-composer-failure.png");
    throw error;
  } finally {
    await closeLegacyApp(driver, home);
  }
});
