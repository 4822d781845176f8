// The managed terminal's mirror in the real window under a flood of output:
// the fake engine streams 20 MiB of coloured terminal output in frames of
// 16 KiB as fast as the socket takes them. The page times from the first
// streamed line on screen to the closing "STREAM-END" line (the rate written
// to the emulator), and a zero-delay timer loop records the longest gap the
// main thread left it (the longest task). Prints each round and the medians.
//
// With a test build:
//   TAVO_DESKTOP_EXE=build/test/desktop/tavo-desktop tests/e2e/with-display.sh node bench/legacy_terminal_stream.mjs [rounds=3]
import { appBesideEngine, Driver, makeHome } from "../tests/e2e/webdriver.mjs";

const BYTES = 20 * 1024 * 1024;
const rounds = Number(process.argv[2] ?? 3);
const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Installed before the stream starts: watches the screen every frame and
// the main thread through a zero-delay timer chain.
const PROBE = `
  const probe = { first: 0, end: 0, longest: 0 };
  window.__terminalProbe = probe;
  let last = performance.now();
  const tick = () => {
    const now = performance.now();
    if (probe.first && !probe.end) probe.longest = Math.max(probe.longest, now - last);
    last = now;
    if (!probe.end) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  const watch = () => {
    const text = document.querySelector('.external-terminal .xterm-rows')?.textContent ?? '';
    const now = performance.now();
    if (!probe.first && text.includes('compiled module')) probe.first = now;
    if (probe.first && text.includes('STREAM-END')) { probe.end = now; return; }
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);`;

async function round() {
  const home = makeHome();
  const app = appBesideEngine(home, { legacy: { external: { streamBytes: BYTES, streamAfterMs: 1500 } } });
  const driver = await Driver.start({ ...home.env, TAVO_DESKTOP_LEGACY_ENTRY: "1" });
  try {
    await driver.newSession([], app);
    await driver.setWindowRect({ width: 1280, height: 860 });
    await driver.waitFor(
      async () => (await count(driver, ".external-entry button")) > 0 || (await driver.execute("document.querySelector('.legacy-boot-card[data-intent=assistant] button')?.click(); return false;")),
      "the colleagues sidebar",
      30000,
    );
    await driver.click(".external-entry button");
    await driver.waitFor(async () => (await count(driver, ".external-side-session")) > 0, "the managed sessions");
    await driver.execute(`[...document.querySelectorAll('.external-side-session')].find((row) => row.textContent.includes('API server on Tavo Live')).click()`);
    await driver.waitFor(async () => (await count(driver, ".external-inspector [role=tab]")) === 2, "the terminal tab");
    await driver.execute(PROBE);
    await driver.execute("document.querySelectorAll('.external-inspector [role=tab]')[1].click()");
    const probe = await driver.waitFor(async () => {
      const value = await driver.execute("return window.__terminalProbe");
      return value.end ? value : null;
    }, "the end of the stream", 180000);
    const seconds = (probe.end - probe.first) / 1000;
    return { rate: BYTES / (1024 * 1024) / seconds, seconds, longest: probe.longest };
  } finally {
    await driver.stop();
    await home.remove();
  }
}

const results = [];
for (let i = 0; i < rounds; i += 1) {
  const result = await round();
  results.push(result);
  console.log(`round ${i + 1}: ${result.rate.toFixed(2)} MiB/s (${result.seconds.toFixed(2)} s), longest main-thread task ${result.longest.toFixed(0)} ms`);
}
console.log(
  `median: ${median(results.map((r) => r.rate)).toFixed(2)} MiB/s written to the emulator, longest task ${median(results.map((r) => r.longest)).toFixed(0)} ms`,
);
