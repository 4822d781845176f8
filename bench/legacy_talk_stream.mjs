// A streamed turn in the older interface's real window: the engine sends
// 2,000 text deltas and 20,000 lines of tool output over about 20 s into the
// open conversation (100 rounds of 20 deltas and 200 lines, one event a
// millisecond). Reports the longest main-thread task the page saw (the
// longest gap in a chain of zero-delay timers), the frame gaps while it
// streamed, and the transcript's items at the end. Run by hand, under a display:
//
//   TAVO_DESKTOP_EXE=build/test/desktop/tavo-desktop tests/e2e/with-display.sh node bench/legacy_talk_stream.mjs
import { appBesideEngine, Driver, makeHome } from "../tests/e2e/webdriver.mjs";

const ROUNDS = 100;
const DELTAS = 20;
const LINES = 200;

function events() {
  const list = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    for (let i = 0; i < DELTAS; i += 1) list.push({ method: "event.text", params: { delta: `word${round}-${i} ` } });
    for (let i = 0; i < LINES; i += 1) list.push({ method: "event.notice", params: { category: "output", text: `[${round}:${i}] compiling module ${i} of ${LINES}` } });
  }
  return list;
}

const count = (driver, selector) => driver.execute("return document.querySelectorAll(arguments[0]).length", [selector]);

// Frame gaps and the longest task, from the turn's start until the page is asked.
const WATCH = `
  const watch = { frames: [], task: 0, running: true };
  window.__talkBench = watch;
  let previous = performance.now();
  const frame = () => {
    const now = performance.now();
    watch.frames.push(now - previous);
    previous = now;
    if (watch.running) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  let lastTick = performance.now();
  const tick = () => {
    const now = performance.now();
    watch.task = Math.max(watch.task, now - lastTick);
    lastTick = now;
    if (watch.running) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);`;

const REPORT = `
  const watch = window.__talkBench;
  watch.running = false;
  const frames = [...watch.frames].sort((a, b) => a - b);
  const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))];
  const kinds = {};
  for (const item of document.querySelectorAll(".legacy-transcript-item")) kinds[item.dataset.kind] = (kinds[item.dataset.kind] ?? 0) + 1;
  return { longestTask: watch.task, frames: frames.length, p50: at(0.5), p99: at(0.99), longestFrameGap: frames[frames.length - 1], over50: frames.filter((gap) => gap > 50).length, kinds };`;

function type(driver, keys) {
  const actions = [...keys].flatMap((value) => [
    { type: "keyDown", value },
    { type: "keyUp", value },
  ]);
  return driver.request("POST", driver.s("/actions"), { actions: [{ type: "key", id: "keyboard", actions }] });
}

const home = makeHome();
const app = appBesideEngine(home, { legacy: { turn: { intervalMs: 1, events: events() } } });
const driver = await Driver.start({ ...home.env, TAVO_DESKTOP_LEGACY_ENTRY: "1" });
try {
  await driver.newSession([], app);
  await driver.setWindowRect({ width: 1100, height: 760 });
  await driver.execute(`localStorage.setItem("tavo.executionView.v1", "standard"); location.reload();`);
  await driver.waitFor(async () => (await count(driver, ".legacy-boot-card[data-intent=assistant] button")) > 0, "the start cards", 30000);
  await driver.click(".legacy-boot-card[data-intent=assistant] button");
  await driver.waitFor(async () => (await count(driver, ".legacy-contacts .legacy-contact")) > 0, "the contact directory", 30000);
  await driver.click('.legacy-contact[data-agent-ref="main"] .legacy-contact-open');
  await driver.waitFor(async () => (await count(driver, ".talk-composer-box")) > 0, "the composer", 60000);
  await driver.click(".talk-composer-box");
  const started = Date.now();
  await type(driver, "Build everything\uE007");
  await driver.waitFor(async () => (await count(driver, ".legacy-busy")) > 0, "the turn start", 30000);
  await driver.execute(WATCH);
  await driver.waitFor(async () => (await count(driver, ".legacy-busy")) === 0, "the turn end", 180000);
  const seconds = (Date.now() - started) / 1000;
  const report = await driver.execute(REPORT);
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(`turn streamed in ${seconds.toFixed(1)} s`);
  console.log(`longest main-thread task: ${ms(report.longestTask)}`);
  console.log(`frames: ${report.frames}, gap p50 ${ms(report.p50)}, p99 ${ms(report.p99)}, longest ${ms(report.longestFrameGap)}, gaps over 50 ms: ${report.over50}`);
  console.log(`transcript items: ${JSON.stringify(report.kinds)}`);
} finally {
  await driver.stop();
  await home.remove();
}
