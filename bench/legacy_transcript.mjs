// The older interface's transcript in the real WebKitGTK window: opens
// conversations of N transcript items (Markdown replies with a list, inline
// code and a code block, between user messages; 2,000 and 200 by default)
// and reports the time from the click on a sidebar row to the painted last
// item, and the longest main-thread task and frame gap while scrolling the
// transcript to its top. Every conversation of the stand-in engine answers
// its resume with the same long history, so each run opens a conversation
// the window has not resumed yet. Run by hand, under a display:
//
//   TAVO_DESKTOP_EXE=build/test/desktop/tavo-desktop tests/e2e/with-display.sh node bench/legacy_transcript.mjs [--sizes 2000,200]
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { parseArgs } from "node:util";

import { appBesideEngine, Driver, makeHome } from "../tests/e2e/webdriver.mjs";

const { values } = parseArgs({ options: { sizes: { type: "string", default: "2000,200" } } });
const sizes = values.sizes.split(",").map(Number);

function history(items) {
  const entries = [];
  for (let i = 1; i <= items; i += 1) {
    if (i % 2 === 1) {
      entries.push({ role: "user", text: `Question ${i}: how do we read the totals in section ${i}?` });
      continue;
    }
    entries.push({
      role: "assistant",
      text:
        `### Answer ${i}\n\nThe totals come from **two** sources:\n\n- the monthly ledger\n- the \`adjustments\` table\n\n` +
        "```python\ndef total(rows):\n    return sum(r.amount for r in rows)  # " + i + "\n```\n\nSee [the guide](https://example.com/guide).",
    });
  }
  return entries;
}

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);

// Clicks the sidebar row with this title, then waits until a transcript that
// was not in the page before shows the last answer, two frames on.
const OPEN = `
  const done = arguments[arguments.length - 1];
  const [title, lastText] = arguments;
  const before = document.querySelector(".legacy-transcript");
  const row = [...document.querySelectorAll(".legacy-conversation")].find((each) => each.querySelector(".legacy-conversation-title")?.textContent === title);
  const started = performance.now();
  row.querySelector(".legacy-conversation-open").click();
  const check = () => {
    const list = document.querySelector(".legacy-transcript");
    const last = list?.querySelector(".legacy-transcript-item:last-of-type");
    if (list && list !== before && last && last.textContent.includes(lastText)) {
      requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - started)));
      return;
    }
    requestAnimationFrame(check);
  };
  requestAnimationFrame(check);`;

// Scrolls the transcript to its top, 600 pixels a frame, until the first item
// is there; answers the longest frame gap and the longest main-thread task
// (the longest gap in a chain of zero-delay timers) with the number of tasks
// over 50 ms.
const SCROLL = `
  const done = arguments[arguments.length - 1];
  const area = document.querySelector(".legacy-transcript-scroll");
  let previous = performance.now();
  let frame = 0;
  let task = 0;
  let over = 0;
  let lastTick = performance.now();
  let ticking = true;
  const tick = () => {
    const now = performance.now();
    task = Math.max(task, now - lastTick);
    if (now - lastTick > 50) over += 1;
    lastTick = now;
    if (ticking) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  const began = performance.now();
  const step = () => {
    const now = performance.now();
    frame = Math.max(frame, now - previous);
    previous = now;
    const first = document.querySelector(".legacy-transcript .legacy-transcript-item");
    const top = area.scrollTop <= 0 && first && first.textContent.startsWith("Question 1:");
    if (top || now - began > 20000) {
      ticking = false;
      return done({ frame, task, over, seconds: (now - began) / 1000, reached: Boolean(top) });
    }
    area.scrollTop -= 600;
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);`;

const PAINTED = `
  const done = arguments[arguments.length - 1];
  requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`;

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

async function measure(items) {
  const home = makeHome();
  const scenario = { methods: { "session.resume": { result: { history: history(items) } } } };
  const app = appBesideEngine(home, scenario);
  const driver = await Driver.start({ ...home.env, TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  const results = { open: [], scroll: [] };
  try {
    await driver.newSession([], app);
    await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button, .legacy-window")) > 0, "the start cards or the window", 60_000);
    await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click()");
    await driver.waitFor(async () => (await count(driver, ".legacy-window")) > 0, "the main window", 60_000);
    await driver.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: '2', ctrlKey: true, bubbles: true }))");
    await driver.waitFor(async () => (await count(driver, ".legacy-conversation")) > 1, "the conversation rows", 60_000);
    await driver.executeAsync(PAINTED);
    const titles = await driver.execute(`return [...document.querySelectorAll(".legacy-conversation")]
      .filter((row) => row.getAttribute("aria-current") !== "true")
      .map((row) => row.querySelector(".legacy-conversation-title").textContent)`);
    for (const title of titles) {
      results.open.push(await driver.executeAsync(OPEN, [title, `Answer ${items}`]));
      results.scroll.push(await driver.executeAsync(SCROLL));
    }
  } catch (error) {
    writeFileSync(path.join(process.env.TAVO_ARTIFACT_DIR ?? process.cwd(), "legacy-transcript-failure.png"), Buffer.from(await driver.screenshot(), "base64"));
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
  return results;
}

const report = {};
for (const size of sizes) report[size] = await measure(size);
const list = (values) => values.map((value) => value.toFixed(0)).join(", ");
for (const size of sizes) {
  const { open, scroll } = report[size];
  const tasks = scroll.map((entry) => entry.task);
  const frames = scroll.map((entry) => entry.frame);
  const over = scroll.map((entry) => entry.over);
  const reached = scroll.map((entry) => (entry.reached ? `${entry.seconds.toFixed(1)} s` : `not in ${entry.seconds.toFixed(0)} s`));
  console.log(
    `${size} items: click to painted last item ${median(open).toFixed(0)} ms (runs ${list(open)}); ` +
      `scrolling to the top: longest task ${median(tasks).toFixed(0)} ms (runs ${list(tasks)}), ` +
      `tasks over 50 ms per scroll ${list(over)}, longest frame gap ${median(frames).toFixed(0)} ms (runs ${list(frames)}), top reached: ${reached.join(", ")}`,
  );
}
if (sizes.length === 2) {
  const [large, small] = sizes;
  console.log(`ratio ${large}/${small}: open ${(median(report[large].open) / median(report[small].open)).toFixed(2)}x`);
}
