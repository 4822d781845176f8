// The Workspace settings dialog in the real window: the keyboard reaches it
// from the moment it opens; a theme chosen there applies at once and is still
// in force after the application restarts. A screenshot of the dialog is kept
// under the build.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { appBesideEngine, Driver, exe, makeHome } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.resolve(path.dirname(exe), "..", "artifacts");

let home;
let app;
let driver;

async function startApp() {
  driver = await Driver.start(home.env);
  await driver.newSession([], app);
  await driver.waitFor(() => driver.execute(`return document.querySelector(".main-sidebar-name") !== null`), "the main screen");
}

const theme = () =>
  driver.execute(`const root = document.documentElement; return [root.dataset.theme, root.dataset.visualTheme];`);

before(async () => {
  home = makeHome();
  app = appBesideEngine(home, {});
  await startApp();
});

after(async () => {
  await driver?.stop();
  await home?.remove();
});

test("Ctrl+, puts focus inside the settings dialog, and Escape closes it", async () => {
  const focusIn = () =>
    driver.execute(`
      const dialog = document.querySelector(".settings-dialog");
      const focused = document.activeElement;
      return dialog !== null && focused !== dialog && dialog.contains(focused) ? focused.tagName : null;`);
  await driver.pressKeys(Driver.CONTROL, ",");
  await driver.waitFor(() => driver.execute(`return document.querySelector(".settings-frame") !== null`), "the settings pages");
  // The pages replace "Opening settings…": focus goes to their first control, not to the page.
  await driver.waitFor(focusIn, "focus inside the settings dialog");
  await driver.pressKeys(Driver.ESCAPE);
  await driver.waitFor(() => driver.execute(`return document.querySelector(".settings-dialog") === null`), "the dialog to close");
});

test("a theme chosen in settings applies at once and survives a restart", async () => {
  await driver.execute(`document.querySelector(".main-header button[aria-label='Settings']").click();`);
  await driver.waitFor(() => driver.execute(`return document.querySelector(".settings-frame") !== null`), "the settings dialog");
  await driver.execute(`[...document.querySelectorAll(".settings-nav-item")].find((item) => item.textContent.includes("Appearance")).click();`);
  await driver.waitFor(
    () => driver.execute(`const card = document.querySelector(".settings-theme-obsidian"); return card !== null && !card.disabled;`),
    "the theme cards",
  );
  await driver.execute(`document.querySelector(".settings-theme-obsidian").click();`);
  await driver.waitFor(async () => JSON.stringify(await theme()) === '["dark","obsidian"]', "the dark theme");
  await driver.executeAsync(`const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, "settings-dialog.png"), Buffer.from(await driver.screenshot(), "base64"));

  await driver.stop();
  driver = null;
  await startApp();
  assert.deepEqual(await theme(), ["dark", "obsidian"]);
  // The Workspace Core kept it as well, not only this computer's cache.
  await driver.waitFor(
    () => driver.execute(`return document.documentElement.getAttribute("data-theme-preference") === "dark"`),
    "the kept preference",
  );
});
