// Transcript benchmark in the real WebKitGTK window: opens a conversation of
// N messages with Markdown and code (2,000 and 200 by default) and reports
// the time from the click that opens it to the painted last message, and the
// longest gap between frames while scrolling it to the top (the longest
// main-thread task plus one frame). Run by hand, under a display:
//
//   TAVO_DESKTOP_EXE=build/test/desktop/tavo-desktop tests/e2e/with-display.sh node bench/transcript.mjs [--runs 3] [--sizes 2000,200]
import { parseArgs } from "node:util";

import { appBesideEngine, Driver, makeHome } from "../tests/e2e/webdriver.mjs";

const { values } = parseArgs({ options: { runs: { type: "string", default: "3" }, sizes: { type: "string", default: "2000,200" } } });
const runs = Number(values.runs);
const sizes = values.sizes.split(",").map(Number);

function history(messages) {
  const entries = [];
  for (let i = 1; i <= messages; i += 1) {
    if (i % 2 === 1) {
      entries.push({ role: "user", content: `Question ${i}: how do we read the totals in section ${i}?` });
      continue;
    }
    entries.push({
      role: "assistant",
      tools: [],
      text:
        `### Answer ${i}\n\nThe totals come from **two** sources:\n\n- the monthly ledger\n- the \`adjustments\` table\n\n` +
        "```python\ndef total(rows):\n    return sum(r.amount for r in rows)  # " + i + "\n```\n\nSee [the guide](https://example.com/guide).",
    });
  }
  return entries;
}

// The click on the roster entry that opens the long conversation, until the
// last message has been painted (two frames after it is in the page).
const OPEN = `
  const done = arguments[arguments.length - 1];
  const [name, lastText] = arguments;
  const entry = [...document.querySelectorAll(".roster-row")].find((item) => item.querySelector(".roster-row-name")?.textContent === name);
  const started = performance.now();
  entry.click();
  const check = () => {
    const bubbles = document.querySelectorAll(".transcript .transcript-bubble");
    const last = bubbles[bubbles.length - 1];
    if (last && last.textContent.includes(lastText)) {
      requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - started)));
      return;
    }
    requestAnimationFrame(check);
  };
  requestAnimationFrame(check);`;

// Scrolls the thread to its top, 600 pixels a frame, until the first message
// is there. Answers the longest frame gap and the longest main-thread task
// (the longest gap in a chain of zero-delay timers, which unlike a
// message-channel chain leaves the frames their turn).
const SCROLL = `
  const done = arguments[arguments.length - 1];
  const area = document.querySelector(".main-scroll");
  let previous = performance.now();
  let frame = 0;
  let task = 0;
  let lastTick = performance.now();
  let ticking = true;
  const tick = () => {
    const now = performance.now();
    task = Math.max(task, now - lastTick);
    lastTick = now;
    if (ticking) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  const began = performance.now();
  const step = () => {
    const now = performance.now();
    frame = Math.max(frame, now - previous);
    previous = now;
    const first = document.querySelector(".transcript .transcript-bubble");
    const top = area.scrollTop <= 0 && first && first.textContent.startsWith("Question 1:");
    // Bounded below the driver's own time limit; a slow scroll reports where it got to.
    if (top || now - began > 20000) {
      ticking = false;
      return done({ frame, task, seconds: (now - began) / 1000, reached: Boolean(top) });
    }
    area.scrollTop -= 600;
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);`;

// Answers once the page as it stands has been painted (two frames on).
const PAINTED = `
  const done = arguments[arguments.length - 1];
  requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`;

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

async function measure(messages) {
  const home = makeHome();
  const app = appBesideEngine(home, { histories: { Tavo: history(messages) } });
  const driver = await Driver.start(home.env);
  const results = { open: [], scroll: [] };
  try {
    await driver.newSession([], app);
    await driver.waitFor(() => driver.execute(`return document.querySelectorAll(".transcript .transcript-bubble").length > 2`), "the transcript", 60_000);
    await driver.waitFor(() => driver.execute(`return [...document.querySelectorAll(".roster-row-name")].filter((name) => name.textContent === "Tavo" || name.textContent === "Mira").length === 2`), "the roster", 60_000);
    // A person clicks what the window shows: the first open starts once the
    // loaded view has been painted, not as soon as it is in the page.
    await driver.executeAsync(PAINTED);
    for (let run = 0; run < runs; run += 1) {
      // Away to a short conversation, then back to the long one.
      await driver.executeAsync(`const done = arguments[arguments.length - 1];
        [...document.querySelectorAll(".roster-row")].find((item) => item.querySelector(".roster-row-name")?.textContent === "Mira").click();
        const wait = () => document.querySelector(".main-title")?.textContent === "Mira" && document.querySelectorAll(".transcript .transcript-bubble").length < 5 ? done(true) : requestAnimationFrame(wait);
        wait();`);
      results.open.push(await driver.executeAsync(OPEN, ["Tavo", `Answer ${messages}`]));
      results.scroll.push(await driver.executeAsync(SCROLL));
    }
  } finally {
    await driver.stop();
    await home.remove();
  }
  return results;
}

const report = {};
for (const size of sizes) report[size] = await measure(size);
for (const size of sizes) {
  const { open, scroll } = report[size];
  const list = (values) => values.map((value) => value.toFixed(0)).join(", ");
  const frames = scroll.map((entry) => entry.frame);
  const durations = scroll.map((entry) => (entry.reached ? `${entry.seconds.toFixed(1)} s` : `not in ${entry.seconds.toFixed(0)} s`));
  const tasks = scroll.map((entry) => entry.task);
  console.log(
    `${size} messages: open to painted last message ${median(open).toFixed(0)} ms (runs ${list(open)}); ` +
      `scrolling to the top: longest task ${median(tasks).toFixed(0)} ms (runs ${list(tasks)}), ` +
      `longest frame gap ${median(frames).toFixed(0)} ms (runs ${list(frames)}), top reached: ${durations.join(", ")}`,
  );
}
// The first open in a fresh window against the later ones of the same run.
for (const size of sizes) {
  const [first, ...later] = report[size].open;
  if (later.length > 0) console.log(`${size} messages: first open ${first.toFixed(0)} ms, later opens ${median(later).toFixed(0)} ms, first/later ${(first / median(later)).toFixed(2)}x`);
}
if (sizes.length === 2) {
  const [large, small] = sizes;
  console.log(`ratio ${large}/${small}: open ${(median(report[large].open) / median(report[small].open)).toFixed(2)}x`);
}
