// The presentation workbench in the real window: a deck a turn wrote opens in
// the conversation's dock, "Editable PPTX" goes through the save dialog and
// the engine writes the copy there, and a slide that breaks the layout is
// kept as a screenshot.
import assert from "node:assert/strict";
import { existsSync, readFileSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { closeLegacyApp, openMainContact } from "./legacy_app.mjs";
import { Driver, appBesideEngine, makeHome } from "./webdriver.mjs";
import { count, keepScreenshot } from "./window_shots.mjs";

const ENTER = "\uE007";
// The starter deck has two slides; a third one breaks the layout.
const OFFICE = { turnCreates: { title: "Quarterly review" }, layout: "fail", failSlide: 3 };

const clickButton = (driver, scope, name) =>
  driver.execute(
    "const found = [...document.querySelectorAll(arguments[0] + ' button')].find((b) => b.textContent.trim() === arguments[1] && !b.disabled); found?.click(); return Boolean(found);",
    [scope, name],
  );

function type(driver, keys) {
  const actions = [...keys].flatMap((value) => [
    { type: "keyDown", value },
    { type: "keyUp", value },
  ]);
  return driver.request("POST", driver.s("/actions"), { actions: [{ type: "key", id: "keyboard", actions }] });
}

test("a docked deck exports an editable PPTX through the save dialog and shows a broken slide", async () => {
  const home = makeHome();
  const app = appBesideEngine(home, { legacy: { office: OFFICE } });
  const dialogFile = path.join(home.home, "dialog-answer.json");
  const destination = path.join(home.home, "Quarterly review.pptx");
  writeFileSync(dialogFile, JSON.stringify(destination));
  const driver = await Driver.start({ ...home.env, TAVO_DESKTOP_LEGACY_ENTRY: "1", TAVO_TEST_DIALOG_ANSWER_FILE: dialogFile });
  try {
    await driver.newSession([], app);
    await driver.setWindowRect({ width: 1400, height: 900 });
    await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button")) > 0, "the start cards", 30000);
    await driver.click(".legacy-boot-card[data-intent=assistant] button");
    await openMainContact(driver);
    await driver.waitFor(async () => (await count(driver, ".talk-composer-box")) > 0, "the composer");
    await driver.click(".talk-composer-box");
    await type(driver, `Make me slides for the review${ENTER}`);
    await driver.waitFor(async () => (await count(driver, ".extension-dock .presentation-workbench[data-layout=ok]")) > 0, "the checked deck in the dock", 30000);

    await driver.waitFor(() => clickButton(driver, ".extension-dock", "Editable PPTX"), "the PPTX export");
    await driver.waitFor(() => existsSync(destination) && statSync(destination).size > 0, "the copy the engine wrote", 20000);
    const saves = readFileSync(`${dialogFile}.requests`, "utf8").trim().split("\n").map((line) => JSON.parse(line));
    assert.deepEqual(
      saves.map((request) => [request.kind, request.defaultPath || request.suggestedName, request.filters[0]?.extensions]),
      [["save", "Quarterly review.pptx", ["pptx"]]],
    );

    await driver.waitFor(() => clickButton(driver, ".presentation-rail-actions", "Add slide"), "the new slide");
    await driver.waitFor(async () => (await count(driver, ".extension-dock .presentation-workbench[data-layout=issues]")) > 0, "the layout issue", 20000);
    await keepScreenshot(driver, "legacy-office-workbench-layout-issue.png");
  } catch (error) {
    await keepScreenshot(driver, "legacy-office-workbench-failure.png");
    throw error;
  } finally {
    await closeLegacyApp(driver, home);
  }
});
