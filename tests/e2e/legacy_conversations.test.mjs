// The older interface in the real window: Control with N picks a project
// folder through the file dialog's test answer and opens its conversation in
// "projects"; the sidebar and a transcript with a task section are kept as
// screenshots in English and Chinese.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { closeLegacyApp } from "./legacy_app.mjs";
import { makeHome, openApp } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.join(process.cwd(), "artifacts");

async function paint(driver) {
  await driver.executeAsync(`const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
}

async function keepScreenshot(driver, name) {
  await paint(driver);
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), Buffer.from(await driver.screenshot(), "base64"));
}

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);

const pressControl = (driver, key) =>
  driver.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: arguments[0], ctrlKey: true, bubbles: true }))", [key]);

// A reload finds the running engine and may skip the cards; Control with 1
// shows the chat zone with the directory wherever the window was left.
async function startFromCard(driver) {
  await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button, .legacy-window")) > 0, "the start cards or the window");
  await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click()");
  await driver.waitFor(async () => (await count(driver, ".legacy-window")) > 0, "the main window");
  await pressControl(driver, "1");
  await driver.waitFor(async () => (await count(driver, ".legacy-contacts .legacy-contact")) > 0, "the contact directory");
}

async function openTaskConversation(driver) {
  await driver.execute(`[...document.querySelectorAll('.legacy-conversation')]
    .find((row) => row.textContent.includes('Publish the design tokens'))
    .querySelector('.legacy-conversation-open').click()`);
  await driver.waitFor(async () => (await count(driver, ".legacy-task")) > 0, "the task section");
}

test("Control with N opens a picked project folder; the sidebar and a task transcript in both languages", async () => {
  const home = makeHome();
  const dialogFile = path.join(home.home, "dialog-answer.json");
  const project = path.join(home.home, "projects", "new-site");
  mkdirSync(project, { recursive: true });
  const driver = await openApp(home, { TAVO_DESKTOP_LEGACY_ENTRY: "1", TAVO_TEST_DIALOG_ANSWER_FILE: dialogFile });
  try {
    await startFromCard(driver);
    await keepScreenshot(driver, "legacy-sidebar-en.png");

    writeFileSync(dialogFile, JSON.stringify(project));
    await pressControl(driver, "n");
    await driver.waitFor(async () => (await count(driver, ".legacy-window[data-zone=projects] .legacy-conversation-pane")) > 0, "the project conversation");
    const requests = readFileSync(`${dialogFile}.requests`, "utf8").trim().split("\n").map((line) => JSON.parse(line));
    assert.deepEqual(requests.map((request) => [request.kind, request.directory]), [["open", true]]);
    const opened = await driver.execute("return localStorage.getItem('tavo.workspaces.space.personal')");
    assert.deepEqual(JSON.parse(opened), [project]);

    await openTaskConversation(driver);
    await keepScreenshot(driver, "legacy-transcript-en.png");

    await driver.execute("localStorage.setItem('tavo.locale', 'zh-Hans'); location.reload()");
    await startFromCard(driver);
    await driver.waitFor(async () => (await driver.execute("return document.querySelector('.legacy-contacts h3')?.textContent ?? ''")) === "主理助手", "the Chinese directory");
    await keepScreenshot(driver, "legacy-sidebar-zh.png");
    await driver.execute(`document.querySelector('.legacy-contact[data-agent-ref="main"] .legacy-contact-open').click()`);
    await driver.waitFor(async () => (await count(driver, ".legacy-conversation")) > 0, "the project rows");
    await openTaskConversation(driver);
    await keepScreenshot(driver, "legacy-transcript-zh.png");
  } catch (error) {
    await keepScreenshot(driver, "legacy-failure.png");
    throw error;
  } finally {
    await closeLegacyApp(driver, home);
  }
});
