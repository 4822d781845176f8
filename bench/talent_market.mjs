// The talent market in the real window: the first open (the market's module
// and its catalogue loaded and converted, the first page of cards painted)
// and typing a five-word query one key at a time, as a person would (a key
// every 120 ms). Prints, per run, the open time (to the first cards laid out)
// and the longest main-thread
// task (the longest gap in a chain of zero-delay message-channel ticks) after
// each key, and the medians over the runs. Each run is a fresh window.
//
// With a test build:
//   TAVO_DESKTOP_EXE=build/test/desktop/tavo-desktop tests/e2e/with-display.sh node bench/talent_market.mjs [runs=5]
import { readFileSync } from "node:fs";
import path from "node:path";

import { makeHome, openApp } from "../tests/e2e/webdriver.mjs";

const runs = Number(process.argv[2] ?? 5);
const QUERY = "review a pull request before";
const KEY_GAP_MS = 120;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Runs in the page: opens the market from the hiring dialog and resolves once
// its first cards are in the document and laid out. Animation frames are
// not waited for: under Xvfb WebKitGTK runs them at a crawl, so they would
// time the display, not the page.
const OPEN = `const done = arguments[arguments.length - 1];
  const start = performance.now();
  const observer = new MutationObserver(() => {
    if (!document.querySelector('.talent-card')) return;
    observer.disconnect();
    document.body.offsetHeight;
    done(performance.now() - start);
  });
  observer.observe(document.body, { childList: true, subtree: true });
  document.querySelector('.legacy-hire .legacy-link').click();`;

// Runs in the page: types the query into the search field key by key and
// resolves with the longest task seen after each key.
const TYPE = `const [query, gap, done] = arguments;
  const input = document.querySelector('.talent-search input');
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  const longest = [];
  let current = 0;
  let last = performance.now();
  let ticking = true;
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    const now = performance.now();
    longest[current] = Math.max(longest[current] ?? 0, now - last);
    last = now;
    if (ticking) channel.port2.postMessage(0);
  };
  channel.port2.postMessage(0);
  input.focus();
  const press = (index) => {
    if (index === query.length) {
      ticking = false;
      return done(longest);
    }
    current = index;
    setValue.call(input, query.slice(0, index + 1));
    input.dispatchEvent(new Event('input', { bubbles: true }));
    setTimeout(() => press(index + 1), gap);
  };
  press(0);`;

const results = [];
for (let run = 0; run < runs; run += 1) {
  const home = makeHome();
  const driver = await openApp(home, { TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.waitFor(async () => (await driver.execute("return !!document.querySelector('.legacy-boot-card[data-intent=assistant] button, .legacy-new-menu > button')")), "the window");
    await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click()");
    await driver.waitFor(async () => await driver.execute("return !!document.querySelector('.legacy-new-menu > button')"), "the New menu");
    await driver.execute("document.querySelector('.legacy-new-menu > button').click()");
    await driver.execute("[...document.querySelectorAll('[role=menuitem]')].find((item) => item.textContent.includes('Set up a colleague manually')).click()");
    await driver.waitFor(async () => await driver.execute("return !!document.querySelector('.legacy-hire .legacy-link')"), "the hiring dialog");
    const openMs = await driver.executeAsync(OPEN);
    const perKey = await driver.executeAsync(TYPE.replace("const [query, gap, done] = arguments;", `const query = ${JSON.stringify(QUERY)}; const gap = ${KEY_GAP_MS}; const done = arguments[arguments.length - 1];`));
    const shown = await driver.execute("return document.querySelectorAll('.talent-card').length");
    results.push({ openMs, perKey, shown });
    console.log(`run ${run + 1}: open ${openMs.toFixed(0)} ms; longest task per key max ${Math.max(...perKey).toFixed(0)} ms, median ${median(perKey).toFixed(0)} ms; ${shown} cards for "${QUERY}"`);
  } finally {
    const record = path.join(home.home, ".tavo", "serve.json");
    try {
      const { pid } = JSON.parse(readFileSync(record, "utf8"));
      await driver.invoke("terminate_legacy_serve", { expectedPid: pid });
    } catch {
      // No engine was started.
    }
    await driver.stop();
    await home.remove();
  }
}

const worst = results.map((result) => Math.max(...result.perKey));
console.log(`median of ${runs}: first open ${median(results.map((result) => result.openMs)).toFixed(0)} ms; longest task while typing ${median(worst).toFixed(0)} ms (worst run ${Math.max(...worst).toFixed(0)} ms)`);
