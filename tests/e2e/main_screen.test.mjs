// The Workspace main screen in the real window, with a copy of the
// application beside a scripted fake engine: a message image loads through
// the tavo-media scheme, and the browser pane's local page (and any pop-up it
// tries) cannot reach the desktop; the screen with the Manage panel open in
// both languages and both themes. Screenshots are kept under the build.
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { reportingServer } from "./loopback_servers.mjs";
import { gradientPng } from "./png.mjs";
import { Driver, exe, makeHome } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.resolve(path.dirname(exe), "..", "artifacts");
const id = "5e".repeat(32);

const scenario = {
  capabilities: ["workspace.v1", "workspace.i18n.v1", "workspace.media.v1", "workspace.media.states.v1"],
  media: { [id]: { type: "image/png", file: "chart.png" } },
  mediaPaths: { "/w/chart.png": { state: "ready", media: { id, mime: "image/png", bytes: 4096 } } },
  histories: {
    Tavo: [
      { role: "user", content: "How did the launch week go?" },
      { role: "assistant", text: "Sign-ups rose **every day**:\n\n![sign-ups](/w/chart.png)\n\n- Monday: 120\n- Friday: 310" },
    ],
  },
};

// What a page in the pane sees, and what a pop-up it opens would see.
const probe = `<script>
  const seen = () => ({
    marker: typeof window.__TAVO_DESKTOP__,
    handler: typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tavo),
    top: (() => { try { return typeof top.__TAVO_DESKTOP__; } catch { return "blocked"; } })(),
  });
  const report = (body) => fetch("/report", { method: "POST", body: JSON.stringify(body) });
  if (location.search === "?popup") {
    report({ popup: seen() });
  } else {
    const popup = window.open("/?popup", "_blank");
    report({ pane: seen(), popupOpened: popup !== null });
  }
</script>`;

async function paint(driver) {
  await driver.executeAsync(
    `const done = arguments[arguments.length - 1];
     requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`,
  );
}

async function keepScreenshot(driver, name) {
  await paint(driver);
  const png = Buffer.from(await driver.screenshot(), "base64");
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), png);
}

let home;
let driver;
let server;

before(async () => {
  home = makeHome();
  const app = path.join(home.home, "app");
  mkdirSync(app);
  copyFileSync(exe, path.join(app, "tavo-desktop"));
  copyFileSync(path.join(path.dirname(exe), "tavo"), path.join(app, "tavo"));
  writeFileSync(path.join(app, "chart.png"), gradientPng(240, 120));
  writeFileSync(path.join(app, "fake-engine-scenario.json"), JSON.stringify(scenario));
  server = await reportingServer(probe);
  driver = await Driver.start(home.env);
  await driver.newSession([], path.join(app, "tavo-desktop"));
});

after(async () => {
  await driver?.stop();
  server?.close();
  await home?.remove();
});

test("a message image loads through the media scheme in the conversation", async () => {
  const size = await driver.waitFor(
    () =>
      driver.execute(`
        const image = document.querySelector(".media-card[data-phase=ready] img");
        return image && image.complete ? [image.naturalWidth, image.naturalHeight] : null;`),
    "the message image",
  );
  assert.deepEqual(size, [240, 120]);
  assert.equal(await driver.execute(`return document.querySelector(".media-card .media-size").textContent`), "4 KB");
  await keepScreenshot(driver, "main-screen.png");
});

test("the browser pane's local page and its pop-up cannot reach the desktop", async () => {
  await driver.execute(`document.querySelector(".main-header .main-more-button").click();`);
  await driver.waitFor(() => driver.execute(`return document.querySelector("[role=menuitem]") !== null`), "the More menu");
  await driver.execute(`[...document.querySelectorAll("[role=menuitem]")].find((item) => item.textContent === "Browser Extension").click();`);
  await driver.waitFor(() => driver.execute(`return document.querySelector(".browser-pane input") !== null`), "the browser pane");
  await driver.execute(
    `const field = document.querySelector(".browser-pane input");
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, arguments[0]);
     field.dispatchEvent(new Event("input", { bubbles: true }));
     setTimeout(() => document.querySelector(".browser-pane form").requestSubmit(), 0);`,
    [`http://127.0.0.1:${server.port}/`],
  );
  await driver.waitFor(() => server.reports.length > 0, "the pane's report");
  const [report] = server.reports;
  assert.deepEqual(report.pane, { marker: "undefined", handler: "undefined", top: "blocked" });
  if (report.popupOpened) {
    await driver.waitFor(() => server.reports.some((entry) => entry.popup), "the pop-up's report");
    assert.deepEqual(server.reports.find((entry) => entry.popup).popup, { marker: "undefined", handler: "undefined", top: "blocked" });
  }
  assert.equal(
    await driver.execute(`return document.querySelector(".browser-pane iframe").getAttribute("sandbox")`),
    "allow-scripts allow-forms allow-popups",
  );
  await keepScreenshot(driver, "main-screen-browser.png");
});

// A theme card of the settings' appearance page, chosen as a person would.
async function chooseTheme(card) {
  await driver.pressKeys(Driver.CONTROL, ",");
  await driver.waitFor(() => driver.execute(`return document.querySelector(".settings-frame") !== null`), "the settings dialog");
  await driver.execute(`[...document.querySelectorAll(".settings-nav-item")].find((item) => /Appearance|外观/.test(item.textContent)).click();`);
  await driver.waitFor(
    () => driver.execute(`const card = document.querySelector(".settings-theme-" + arguments[0]); return card !== null && !card.disabled;`, [card]),
    "the theme cards",
  );
  await driver.execute(`document.querySelector(".settings-theme-" + arguments[0]).click();`, [card]);
  const theme = card === "daylight" ? "light" : "dark";
  await driver.waitFor(() => driver.execute(`return document.documentElement.dataset.theme === arguments[0]`, [theme]), `the ${theme} theme`);
  await driver.pressKeys(Driver.ESCAPE);
  await driver.waitFor(() => driver.execute(`return document.querySelector(".settings-dialog") === null`), "settings to close");
}

async function keepManagePanel(name) {
  await driver.waitFor(() => driver.execute(`return document.querySelector(".main-title")?.textContent === "Mira"`), "Mira's conversation");
  await driver.pressKeys(Driver.CONTROL, "i");
  await driver.waitFor(() => driver.execute(`return document.querySelector(".main-pane .inspector, .main-pane section") !== null`), "the Manage panel");
  await keepScreenshot(driver, name);
  await driver.pressKeys(Driver.CONTROL, "i");
  await driver.waitFor(() => driver.execute(`return document.querySelector(".main-pane") === null`), "the Manage panel to close");
}

test("the main screen with the Manage panel open, in English and Chinese, light and dark", async () => {
  await driver.execute(`[...document.querySelectorAll(".roster-row")].find((row) => row.textContent.includes("Mira")).click();`);
  await chooseTheme("daylight");
  await keepManagePanel("main-manage-en-light.png");
  await chooseTheme("obsidian");
  await keepManagePanel("main-manage-en-dark.png");

  await driver.execute(`localStorage.setItem("tavo.locale", "zh-Hans"); location.reload();`);
  await driver.waitFor(() => driver.execute(`return document.documentElement.lang === "zh-Hans" && document.querySelector(".composer-input") !== null`), "the Chinese screen");
  await keepManagePanel("main-manage-zh-dark.png");
  await chooseTheme("daylight");
  await keepManagePanel("main-manage-zh-light.png");
  assert.equal(await driver.execute(`return document.querySelector(".main-header [aria-keyshortcuts]").getAttribute("aria-label")`), "管理");
});
