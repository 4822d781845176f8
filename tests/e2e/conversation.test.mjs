// One conversation turn in the real window, with a copy of the application
// beside a scripted fake engine: the message goes out from the composer, the
// answer arrives with Markdown, code and an image from the tavo-media scheme,
// and its timing chip; the image, enlarged, copies to the clipboard. A
// screenshot is kept under the build.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { gradientPng } from "./png.mjs";
import { appBesideEngine, Driver, exe, makeHome } from "./webdriver.mjs";

const artifacts = process.env.TAVO_ARTIFACT_DIR ?? path.resolve(path.dirname(exe), "..", "artifacts");
const id = "c4".repeat(32);

const scenario = {
  capabilities: [
    "workspace.v1",
    "workspace.i18n.v1",
    "workspace.message-timing.v1",
    "workspace.assistant-preview.v1",
    "workspace.runtime-stage-events.v1",
    "workspace.media.v1",
    "workspace.media.states.v1",
  ],
  turns: ["rich"],
  media: { [id]: { type: "image/png", file: "chart.png" } },
  mediaPaths: { "/workspace/media/chart.png": { state: "ready", media: { id, mime: "image/png", bytes: 6144 } } },
};

let home;
let driver;

before(async () => {
  home = makeHome();
  const app = appBesideEngine(home, scenario, { "chart.png": gradientPng(320, 140) });
  driver = await Driver.start(home.env);
  await driver.newSession([], app);
});

after(async () => {
  await driver?.stop();
  await home?.remove();
});

test("a message sent from the composer is answered with Markdown, code, an image and its timing", async () => {
  await driver.waitFor(() => driver.execute(`return document.querySelector(".composer-input:not([disabled])") !== null`), "the composer");
  // Typed as a person would: the value through the input event, then Enter.
  await driver.execute(
    `const box = document.querySelector(".composer-input");
     Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(box, arguments[0]);
     box.dispatchEvent(new Event("input", { bubbles: true }));
     setTimeout(() => box.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true })), 0);`,
    ["Write the launch note"],
  );
  const answer = await driver.waitFor(
    () =>
      driver.execute(`
        const bubbles = document.querySelectorAll(".transcript-assistant .transcript-bubble-assistant");
        const last = bubbles[bubbles.length - 1];
        const image = last && last.querySelector(".media-card[data-phase=ready] img");
        if (!image || !image.complete) return null;
        return {
          heading: last.querySelector("h2")?.textContent,
          code: last.querySelector("pre code")?.textContent.trim(),
          copy: last.querySelector("pre button")?.textContent,
          image: [image.naturalWidth, image.naturalHeight],
          chip: last.closest(".transcript-assistant").querySelector(".timing-chip")?.getAttribute("aria-label") ?? null,
          user: [...document.querySelectorAll(".transcript-bubble-user")].pop()?.textContent,
          draft: document.querySelector(".transcript-bubble-draft") !== null,
        };`),
    "the answer with its image",
  );
  assert.equal(answer.heading, "Launch note");
  assert.equal(answer.code, "git tag v1.2.1 && git push --tags");
  assert.equal(answer.copy, "Copy code");
  assert.deepEqual(answer.image, [320, 140]);
  assert.match(answer.chip, /^Message timing · \d+\.\ds$/);
  assert.equal(answer.user, "Write the launch note");
  assert.equal(answer.draft, false);

  await driver.executeAsync(
    `const done = arguments[arguments.length - 1];
     requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`,
  );
  const png = Buffer.from(await driver.screenshot(), "base64");
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(path.join(artifacts, "conversation-turn.png"), png);
});

// WebKit takes a clipboard write only within the click that asks for it.
test("the enlarged image is copied to the clipboard from its Copy button", async () => {
  await driver.click(".transcript-bubble-assistant .media-card[data-phase=ready] button[aria-label='Enlarge']");
  await driver.waitFor(() => driver.execute(`return document.querySelector(".media-lightbox") !== null`), "the lightbox");
  await driver.click(".media-lightbox .media-action");
  const notice = await driver.waitFor(
    () => driver.execute(`return document.querySelector(".media-lightbox .media-notice")?.textContent ?? null`),
    "the copy's outcome",
  );
  assert.equal(notice, "✓ Copied");
});
