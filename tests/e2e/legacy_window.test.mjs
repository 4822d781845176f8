// The older interface's main window in the real application with the fake
// engine beside it: the rail with a docked plugin panel and the groups entry,
// a long Space name, Control with "," opening settings, and the settings
// dialog. Screenshots in English (light) and Chinese (dark), at two window
// sizes, are kept under the build's artifacts.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { appBesideEngine, Driver, exe, makeHome } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.resolve(path.dirname(exe), "..", "artifacts");
const SIZES = [
  [1100, 760],
  [720, 480],
];
const LOOKS = [
  { locale: "en", theme: "light", settings: "Settings", lang: "Appearance & language" },
  { locale: "zh-Hans", theme: "dark", settings: "设置", lang: "外观与语言" },
];
const SPACE_NAME = "Northwind Research and Development — Asia-Pacific Operations";
const DOCKED = "plugin.slides.presentation";

const text = (driver, selector) => driver.execute(`return document.querySelector(arguments[0])?.textContent ?? null`, [selector]);
const exists = (driver, selector) => driver.execute(`return document.querySelector(arguments[0]) !== null`, [selector]);

async function shoot(driver, name) {
  mkdirSync(artifacts, { recursive: true });
  for (const [width, height] of SIZES) {
    await driver.request("POST", driver.s("/window/rect"), { width, height });
    await driver.waitFor(async () => (await driver.execute("return window.innerWidth")) <= width, `a ${width}px window`);
    await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`,
    );
    writeFileSync(path.join(artifacts, `legacy-window-${name}-${width}x${height}.png`), Buffer.from(await driver.screenshot(), "base64"));
  }
  await driver.request("POST", driver.s("/window/rect"), { width: SIZES[0][0], height: SIZES[0][1] });
}

// Control held while "," is pressed, as the keyboard sends it.
function controlComma(driver) {
  return driver.request("POST", driver.s("/actions"), {
    actions: [
      {
        type: "key",
        id: "keyboard",
        actions: [
          { type: "keyDown", value: "\uE009" },
          { type: "keyDown", value: "," },
          { type: "keyUp", value: "," },
          { type: "keyUp", value: "\uE009" },
        ],
      },
    ],
  });
}

test("the older interface's main window and its settings dialog", async () => {
  const home = makeHome();
  const app = appBesideEngine(home, { legacy: { organization: true, spaceName: SPACE_NAME } });
  const driver = await Driver.start({ ...home.env, TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.newSession([], app);
    for (const look of LOOKS) {
      await driver.execute(
        `localStorage.setItem("tavo.locale", arguments[0]);
         localStorage.setItem("tavo.theme", arguments[1]);
         localStorage.setItem("tavo.navigation.v1", JSON.stringify({ version: 1, order: [], hidden: [], shown: [arguments[2]] }));
         location.reload();`,
        [look.locale, look.theme, DOCKED],
      );
      // The engine may still run from the first look; the window then connects at once.
      await driver.waitFor(
        async () =>
          (await exists(driver, ".legacy-window")) ||
          (await driver.execute(`const b = document.querySelector(".legacy-boot-card[data-intent=assistant] button"); b?.click(); return false;`)),
        "the ready window",
        30000,
      );
      await driver.waitFor(() => exists(driver, `.legacy-rail-item[data-entry="${DOCKED}"]`), "the docked panel on the rail");
      await driver.waitFor(() => exists(driver, `.legacy-rail-item[data-entry="core.groups"]`), "the groups entry");
      assert.equal(await text(driver, ".legacy-brand-space"), SPACE_NAME);
      assert.equal(await driver.execute(`return document.documentElement.dataset.theme`), look.theme);
      await shoot(driver, `main-${look.locale}`);

      await controlComma(driver);
      await driver.waitFor(async () => (await text(driver, "[role=dialog] .dialog-title")) === look.settings, "the settings dialog");
      await driver.execute(`document.querySelector(".settings-nav-item[data-section=lang]").click()`);
      await driver.waitFor(async () => (await text(driver, "#settings-lang-title")) === look.lang, "the language section");
      await driver.execute(`document.querySelector(".settings-disclosure").open = true`);
      await shoot(driver, `settings-${look.locale}`);
      await driver.execute(`document.querySelector(".settings-nav-item[data-section=engine]").click()`);
      await driver.waitFor(() => exists(driver, "#settings-engine-title"), "the engine section");
      await shoot(driver, `settings-engine-${look.locale}`);
      await driver.execute(`document.querySelector(".legacy-settings-close").click()`);
      await driver.waitFor(async () => !(await exists(driver, "[role=dialog]")), "the dialog to close");
    }
  } finally {
    await driver.stop();
    await home.remove();
  }
});
