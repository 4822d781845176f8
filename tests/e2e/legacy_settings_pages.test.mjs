// The older interface's settings in the real window, in a home whose path
// holds a single quote: installing the command-line tool from its card, the
// login-shell check and the PATH line it offers, a link at the managed path,
// and removing Action Guard's stored key through the real confirmation
// dialog. Both sections are kept as screenshots.
import assert from "node:assert/strict";
import { existsSync, lstatSync, mkdirSync, readFileSync, rmSync, statSync, symlinkSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { waitForSpaceDirectory } from "./legacy_app.mjs";
import { makeHome, openApp } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.join(process.cwd(), "artifacts");

async function keepScreenshot(driver, name) {
  await driver.executeAsync(`const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), Buffer.from(await driver.screenshot(), "base64"));
}

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);
const textOf = (driver, selector) => driver.execute("return document.querySelector(arguments[0])?.textContent ?? ''", [selector]);
const pressControl = (driver, key) =>
  driver.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: arguments[0], ctrlKey: true, bubbles: true }))", [key]);
// The first button of a card, found by its title, that reads `label`.
const buttonIn = (card, label) =>
  `[...([...document.querySelectorAll('.settings-card')].find((c) => c.querySelector('h2')?.textContent === ${JSON.stringify(card)})` +
  `?.querySelectorAll('button') ?? [])].find((b) => b.textContent === ${JSON.stringify(label)})`;

// Each press marks its button anew, so a dialog it opens is the next thing the driver meets.
// The button may not be there yet (a page loads on first view) or not yet
// enabled (a check started as the page opened is still running); a click
// before then would be lost.
let presses = 0;
async function markButton(driver, card, label) {
  const mark = String(++presses);
  await driver.waitFor(
    () => driver.execute(`const b = ${buttonIn(card, label)}; if (!b || b.disabled) return false; b.setAttribute('data-e2e', arguments[0]); return true;`, [mark]),
    `the button ${label} in ${card}`,
    30_000,
  );
  await driver.click(`[data-e2e="${mark}"]`);
}

// A home whose path the shell must quote.
function quotedHome() {
  const home = makeHome();
  const quoted = `${home.home}-o'neil`;
  mkdirSync(path.join(quoted, ".local", "share"), { recursive: true, mode: 0o700 });
  const data = path.join(quoted, ".local", "share");
  return {
    home: quoted,
    env: { HOME: quoted, SHELL: "/bin/bash", XDG_DATA_HOME: data, XDG_CACHE_HOME: path.join(quoted, ".cache"), XDG_CONFIG_HOME: path.join(quoted, ".config") },
    // The web process may still be writing its caches for a moment after it quit.
    remove: async () => {
      for (let attempt = 0; ; attempt++) {
        try {
          rmSync(quoted, { recursive: true, force: true });
          break;
        } catch (error) {
          if (attempt >= 40) throw error;
          await new Promise((resolve) => setTimeout(resolve, 250));
        }
      }
      await home.remove();
    },
  };
}

test("installs the command-line tool, checks the login shell and removes Action Guard's key through the real dialog", async () => {
  const home = quotedHome();
  const driver = await openApp(home, { TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button")) > 0, "the start cards");
    await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button').click()");
    await driver.waitFor(async () => (await count(driver, ".legacy-window")) > 0, "the main window", 30_000);
    await waitForSpaceDirectory(driver);

    // The window synchronises the tool at mount; once that has written its
    // receipt (its last step), start from nothing. Removing it earlier lets
    // the running install put it back.
    const managed = path.join(home.home, ".tavo", "bin", "tavo");
    const receipt = path.join(home.home, ".tavo", "desktop-cli.json");
    await driver.waitFor(async () => existsSync(receipt), "the tool synchronised at mount", 30_000);
    rmSync(managed, { force: true });
    rmSync(receipt, { force: true });
    await pressControl(driver, ",");
    await driver.click(".settings-nav-item[data-section=engine]");
    await markButton(driver, "Command-line Tavo", "Recheck");
    await driver.waitFor(async () => (await textOf(driver, ".settings-card-head .settings-badge")) !== "" && (await driver.execute(`return !!(${buttonIn("Command-line Tavo", "Install CLI")})`)), "the install button", 30_000);

    await markButton(driver, "Command-line Tavo", "Install CLI");
    await driver.waitFor(async () => (await driver.execute("return document.body.textContent.includes('Command-line Tavo installed at version')")), "the install outcome");
    assert.equal(statSync(managed).mode & 0o777, 0o755);
    assert.ok(existsSync(path.join(home.home, ".tavo", "desktop-cli.json")));

    await driver.waitFor(async () => (await driver.execute("return document.body.textContent.includes('The Desktop CLI is not on this PATH')")), "the login-shell notice");
    const line = await textOf(driver, ".settings-path-line");
    const directory = path.dirname(managed);
    assert.equal(line, `export PATH='${directory.replaceAll("'", "'\\''")}':"$PATH"; hash -r`);
    await markButton(driver, "Command-line Tavo", "Copy PATH command");
    await driver.waitFor(async () => (await driver.execute(`return !!(${buttonIn("Command-line Tavo", "Command copied")})`)), "the copied label");
    await keepScreenshot(driver, "legacy-settings-engine-cli.png");

    // A link at the managed path is never replaced.
    rmSync(managed);
    symlinkSync("/bin/true", managed);
    assert.ok(lstatSync(managed).isSymbolicLink());
    await markButton(driver, "Command-line Tavo", "Recheck");
    await driver.waitFor(async () => (await driver.execute("return document.body.textContent.includes('Needs attention')")), "the blocked badge");
    await driver.waitFor(async () => (await driver.execute("return document.body.textContent.includes('The managed command path is not a regular file')")), "the blocked notice");

    await driver.click(".settings-nav-item[data-section=security]");
    await driver.waitFor(async () => (await driver.execute("return document.querySelector('#settings-action-guard')?.textContent.includes('Stored by Tavo') ?? false")), "the stored key");
    await markButton(driver, "Action Guard", "Remove stored key");
    const question = await driver.waitFor(() => driver.request("GET", driver.s("/alert/text")), "the confirmation dialog");
    assert.match(question, /Remove the TypeSafe credential stored by Tavo\?/);
    await driver.request("POST", driver.s("/alert/accept"), {});
    await driver.waitFor(async () => (await driver.execute("return document.querySelector('#settings-action-guard')?.textContent.includes('Action Guard settings saved') ?? false")), "the saved notice");
    assert.ok(await driver.execute("return document.querySelector('#settings-action-guard').textContent.includes('Missing')"));
    await keepScreenshot(driver, "legacy-settings-security.png");
  } catch (error) {
    await keepScreenshot(driver, "legacy-settings-failure.png").catch(() => {});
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
