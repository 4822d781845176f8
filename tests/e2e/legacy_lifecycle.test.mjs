// The older interface in the real window with the fake engine beside the
// application as `tavo`: started from a start card until ready, lost when the
// engine dies, started again; an older, busy engine shows the version banner
// and the engine-switch dialog. Screenshots in English (light) and Chinese
// (dark), at two window sizes, are kept under the build's artifacts.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { appBesideEngine, Driver, exe, makeHome } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.resolve(path.dirname(exe), "..", "artifacts");
const SIZES = [
  [1100, 760],
  [720, 480],
];
const LOOKS = [
  { locale: "en", theme: "light", cards: "Just chat", banner: "Desktop and task engine do not match" },
  { locale: "zh-Hans", theme: "dark", cards: "直接聊天", banner: "Desktop 与任务引擎版本不匹配" },
];

const phase = (driver) => driver.execute(`return document.querySelector(".legacy-root")?.dataset.enginePhase ?? null`);
const text = (driver, selector) => driver.execute(`return document.querySelector(arguments[0])?.textContent ?? null`, [selector]);

async function shoot(driver, name) {
  mkdirSync(artifacts, { recursive: true });
  for (const [width, height] of SIZES) {
    await driver.request("POST", driver.s("/window/rect"), { width, height });
    await driver.waitFor(async () => (await driver.execute("return window.innerWidth")) <= width, `a ${width}px window`);
    await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`,
    );
    writeFileSync(path.join(artifacts, `legacy-${name}-${width}x${height}.png`), Buffer.from(await driver.screenshot(), "base64"));
  }
}

test("the older interface starts, loses and restarts its engine and shows the banner and the switch dialog", async () => {
  const home = makeHome();
  const app = appBesideEngine(home, {});
  const scenarioFile = path.join(path.dirname(app), "fake-engine-scenario.json");
  const record = path.join(home.home, ".tavo", "serve.json");
  const driver = await Driver.start({ ...home.env, TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.newSession([], app);
    for (const [index, look] of LOOKS.entries()) {
      await driver.execute(
        `localStorage.setItem("tavo.locale", arguments[0]); localStorage.setItem("tavo.theme", arguments[1]); location.reload();`,
        [look.locale, look.theme],
      );
      await driver.waitFor(async () => (await text(driver, ".legacy-boot-card h2")) === look.cards, "the start cards", 30000);
      await shoot(driver, `start-cards-${look.locale}`);

      if (index === 0) {
        // The plain engine first: start, reach ready, lose it, start again.
        await driver.execute(`document.querySelector(".legacy-boot-card[data-intent=assistant] button").click()`);
        await driver.waitFor(async () => (await phase(driver)) === "ready", "the ready window", 30000);
        assert.equal(await text(driver, "[data-engine-version]"), "1.2.0");
        const { token, pid } = JSON.parse(readFileSync(record, "utf8"));
        const frames = readFileSync(path.join(path.dirname(app), "fake-engine-frames.jsonl"), "utf8")
          .trim()
          .split("\n")
          .map((line) => JSON.parse(line).message)
          .filter((message) => message?.method === "initialize");
        assert.equal(frames.length, 1);
        assert.equal(frames[0].params.token, token);
        process.kill(pid, "SIGKILL");
        await driver.waitFor(async () => (await phase(driver)) === "lost", "the lost cards");
        await shoot(driver, "lost-cards-en");
      }

      // An older engine with a running task.
      writeFileSync(scenarioFile, JSON.stringify({ legacy: { version: "1.1.9", busy: [{ title: "Draft the launch note" }] } }));
      await driver.execute(`document.querySelector(".legacy-boot-card[data-intent=assistant] button").click()`);
      await driver.waitFor(async () => (await text(driver, ".legacy-engine-banner strong")) === look.banner, "the version banner", 30000);
      await shoot(driver, `banner-${look.locale}`);
      await driver.execute(`document.querySelector(".legacy-engine-banner button").click()`);
      await driver.waitFor(async () => (await text(driver, ".legacy-engine-task strong")) === "Draft the launch note", "the switch dialog");
      await shoot(driver, `engine-switch-${look.locale}`);

      const { pid } = JSON.parse(readFileSync(record, "utf8"));
      process.kill(pid, "SIGKILL");
      await driver.waitFor(async () => (await phase(driver)) === "lost", "the lost cards");
      writeFileSync(scenarioFile, "{}");
    }
  } finally {
    await driver.stop();
    await home.remove();
  }
});
