// Following the end of a conversation in the real window: in a 40-message
// conversation, an answer whose image arrives late, then a new message and
// its wait line, all stay in view at the end, with nothing cut off below.
// Screenshots are kept under the build.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { gradientPng } from "./png.mjs";
import { appBesideEngine, Driver, exe, makeHome } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.resolve(path.dirname(exe), "..", "artifacts");
const id = "d7".repeat(32);

const history = Array.from({ length: 40 }, (_, i) =>
  i % 2 === 0
    ? { role: "user", content: `How do the figures for week ${i / 2 + 1} look?` }
    : { role: "assistant", text: `Week ${(i + 1) / 2}: sign-ups rose again.\n\nThe second line gives the bubble some height.` },
);

const scenario = {
  capabilities: ["workspace.v1", "workspace.i18n.v1", "workspace.message-timing.v1", "workspace.assistant-preview.v1", "workspace.media.v1", "workspace.media.states.v1"],
  histories: { Tavo: history },
  // The first answer carries an image whose description comes late; the next one is slow to start.
  turns: ["rich", "slow_start"],
  methods: { "workspace.media.describe": { delayMs: 900 } },
  media: { [id]: { type: "image/png", file: "chart.png" } },
  mediaPaths: { "/workspace/media/chart.png": { state: "ready", media: { id, mime: "image/png", bytes: 9216 } } },
};

let home;
let driver;

before(async () => {
  home = makeHome();
  const app = appBesideEngine(home, scenario, { "chart.png": gradientPng(320, 320) });
  driver = await Driver.start(home.env);
  await driver.newSession([], app);
  await driver.waitFor(() => driver.execute(`return document.querySelector(".composer-input:not([disabled])") !== null`), "the composer");
});

after(async () => {
  await driver?.stop();
  await home?.remove();
});

async function send(text) {
  await driver.execute(
    `const box = document.querySelector(".composer-input");
     Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(box, arguments[0]);
     box.dispatchEvent(new Event("input", { bubbles: true }));
     setTimeout(() => box.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true })), 0);`,
    [text],
  );
}

// How far the end of the conversation lies below the visible part, once painted.
const belowView = () =>
  driver.executeAsync(
    `const done = arguments[arguments.length - 1];
     requestAnimationFrame(() => requestAnimationFrame(() => {
       const area = document.querySelector(".main-scroll");
       done(Math.round(area.scrollHeight - area.clientHeight - area.scrollTop));
     }));`,
  );

// The bottom of the last element matching the selector, against the area's bottom.
const lastShown = (selector) =>
  driver.execute(
    `const found = [...document.querySelectorAll(arguments[0])].pop();
     if (!found) return null;
     return found.getBoundingClientRect().bottom <= document.querySelector(".main-scroll").getBoundingClientRect().bottom + 1;`,
    [selector],
  );

async function keep(name) {
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, name), Buffer.from(await driver.screenshot(), "base64"));
}

test("the end of a long conversation stays in view through a late image and a new message", async () => {
  await driver.waitFor(async () => (await belowView()) <= 1, "the end of the history");

  await send("Write the launch note");
  await driver.waitFor(() => lastShown(".transcript-bubble-user"), "the sent message in view");
  await driver.waitFor(
    () => driver.execute(`const image = document.querySelector(".media-card[data-phase=ready] img"); return Boolean(image && image.complete);`),
    "the late image",
  );
  assert.ok((await belowView()) <= 1, "the end stays in view after the image has grown the answer");
  await keep("conversation-follow-image.png");

  // The runtime of the next answer takes its time: the wait line arrives under the new message.
  await send("Thanks, ship it");
  await driver.waitFor(() => driver.execute(`return document.querySelector(".wait-line") !== null`), "the wait line");
  assert.ok((await belowView()) <= 1, "the end is in view with the wait line");
  assert.ok(await lastShown(".wait-line"), "the wait line is in view");
  assert.equal(await driver.execute(`return [...document.querySelectorAll(".transcript-bubble-user")].pop()?.textContent`), "Thanks, ship it");
  assert.ok(await lastShown(".transcript-bubble-user"), "the new message is in view");
  await keep("conversation-follow-send.png");
});
