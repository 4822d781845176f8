// Small steps real-window tests share: waiting for a painted frame, keeping
// a screenshot under the build's artifacts, counting matches and pressing
// Control with a key.
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.join(process.cwd(), "artifacts");

export async function paint(driver) {
  await driver.executeAsync(`const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
}

export async function keepScreenshot(driver, name) {
  await paint(driver);
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), Buffer.from(await driver.screenshot(), "base64"));
}

export const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);

export const pressControl = (driver, key) =>
  driver.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: arguments[0], ctrlKey: true, bubbles: true }))", [key]);
