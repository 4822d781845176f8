// One 1 MB Markdown reply (200 code blocks, 2,000 list items) rendered by the
// real window and, in the same run, by Chromium showing the same built front
// end against the same fake engine: the reply arrives when its colleague is
// opened, goes through the Markdown renderer and the sanitiser, and is laid
// out and painted. Rounds alternate between the two so both see the same
// machine load. Prints, per round and as medians, the time from the click to
// the painted reply and the longest main-thread task the page saw (the
// longest gap in a chain of zero-delay message-channel ticks), and the ratio
// WebKitGTK/Chromium.
//
// With a test build (it builds the front end too):
//   TAVO_DESKTOP_EXE=build/test/desktop/tavo-desktop tests/e2e/with-display.sh node bench/markdown_render.mjs [rounds=5]
import { copyFileSync, mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";

import { Driver, exe, makeHome } from "../tests/e2e/webdriver.mjs";
import { openChromium } from "./chromium_page.mjs";

const rounds = Number(process.argv[2] ?? 5);
const TARGET_BYTES = 1024 * 1024;

function bigReply() {
  const parts = ["# Quarterly engineering review\n"];
  for (let block = 0; block < 200; block++) {
    parts.push(`\n## Section ${block + 1}\n\nThe **build** for _module ${block}_ took [longer](https://example.test/${block}) than planned; see \`src/mod${block}.ts\`.\n`);
    for (let item = 0; item < 10; item++) parts.push(`- item ${block * 10 + item}: checked the ${item % 2 ? "cache" : "queue"} and the retry path\n`);
    parts.push("\n```ts\n");
    for (let line = 0; line < 12; line++) parts.push(`export const value${block}_${line} = compute(${line}, "block ${block}");\n`);
    parts.push("```\n");
  }
  let text = parts.join("");
  const filler = "\nThe numbers above are stable across runs, and nothing here needs attention before the release. ";
  let paragraph = 0;
  while (Buffer.byteLength(text) < TARGET_BYTES) text += `${filler}(${paragraph++})\n`;
  return text.slice(0, TARGET_BYTES);
}

const reply = bigReply();
const scenario = {
  histories: {
    Mira: [
      { role: "user", content: "Summarise the quarter." },
      { role: "assistant", text: reply },
    ],
  },
};

// Runs in the page: opens the named colleague and resolves once the reply is
// in the transcript and two frames later, with the elapsed time and the
// longest gap between message-channel ticks.
function openColleague(name, wanted) {
  return new Promise((done) => {
    const entry = [...document.querySelectorAll(".roster-row")].find((row) => row.querySelector(".roster-row-name")?.textContent === name);
    let longest = 0;
    let last = performance.now();
    let ticking = true;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
      if (ticking) channel.port2.postMessage(0);
    };
    channel.port2.postMessage(0);
    const start = performance.now();
    entry.click();
    const check = () => {
      const body = [...document.querySelectorAll(".transcript-bubble-assistant .markdown-message")].pop();
      const rendered = body && body.querySelectorAll("pre").length === wanted.pre && body.querySelectorAll("li").length >= wanted.li;
      if (!rendered) return setTimeout(check, 5);
      requestAnimationFrame(() =>
        requestAnimationFrame(() => {
          ticking = false;
          done({ elapsed: performance.now() - start, longest });
        }),
      );
    };
    check();
  });
}

const WANTED = { pre: 200, li: 2000 };
const openInPage = (name) => `(${openColleague})(${JSON.stringify(name)}, ${JSON.stringify(WANTED)})`;
const rosterReady = `document.querySelectorAll(".roster-row-name").length === 3`;
const clickTavo = `[...document.querySelectorAll(".roster-row")].find((row) => row.querySelector(".roster-row-name")?.textContent === "Tavo").click()`;
const shortConversationShown = `document.querySelector(".main-title")?.textContent === "Tavo" && !document.querySelector(".main-scroll pre")`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function openWebKit() {
  const home = makeHome();
  const app = path.join(home.home, "app");
  mkdirSync(app);
  copyFileSync(exe, path.join(app, "tavo-desktop"));
  copyFileSync(path.join(path.dirname(exe), "tavo"), path.join(app, "tavo"));
  writeFileSync(path.join(app, "fake-engine-scenario.json"), JSON.stringify(scenario));
  const driver = await Driver.start(home.env);
  try {
    await driver.newSession([], path.join(app, "tavo-desktop"));
    await driver.waitFor(() => driver.execute(`return ${rosterReady}`), "the main screen");
  } catch (error) {
    await driver.stop();
    await home.remove();
    throw error;
  }
  return {
    name: "WebKitGTK",
    open: () => driver.executeAsync(`const done = arguments[arguments.length - 1]; ${openInPage("Mira")}.then(done);`, []),
    async back() {
      await driver.execute(`${clickTavo};`);
      await driver.waitFor(() => driver.execute(`return ${shortConversationShown}`), "the short conversation");
    },
    async close() {
      await driver.stop();
      await home.remove();
    },
  };
}

async function openChromiumWindow() {
  const page = await openChromium({ scenario, exe });
  try {
    await page.page.waitForFunction(rosterReady);
  } catch (error) {
    await page.close();
    throw error;
  }
  return {
    name: "Chromium",
    open: () => page.page.evaluate(openInPage("Mira")),
    async back() {
      await page.page.evaluate(clickTavo);
      await page.page.waitForFunction(shortConversationShown);
    },
    close: () => page.close(),
  };
}

console.log(`reply: ${Buffer.byteLength(reply)} bytes, ${(reply.match(/^```ts$/gm) ?? []).length} code blocks, ${(reply.match(/^- item/gm) ?? []).length} list items`);
const windows = [];
try {
  windows.push(await openWebKit());
  windows.push(await openChromiumWindow());
  const results = new Map(windows.map((window) => [window.name, []]));
  for (let round = 0; round < rounds; round++) {
    for (const window of windows) {
      const result = await window.open();
      results.get(window.name).push(result);
      console.log(`round ${round + 1}, ${window.name}: ${result.elapsed.toFixed(0)} ms to the painted reply, longest task ${result.longest.toFixed(0)} ms`);
      // Back to the short conversation, so the next round renders the reply afresh.
      await window.back();
    }
  }
  const medians = {};
  for (const [name, list] of results) {
    medians[name] = median(list.map((r) => r.elapsed));
    console.log(`${name}, median of ${rounds}: ${medians[name].toFixed(0)} ms to the painted reply, longest task ${median(list.map((r) => r.longest)).toFixed(0)} ms`);
  }
  console.log(`ratio WebKitGTK/Chromium: ${(medians.WebKitGTK / medians.Chromium).toFixed(2)}`);
} finally {
  for (const window of windows) await window.close();
}
