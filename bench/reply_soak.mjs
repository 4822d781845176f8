// The long soak of the command bridge in the real window: many rounds of
// mixed concurrent calls, then a minute of idle, then one more round.
// Reports round-trip latency (median, p99, as the page measures it) and the
// application process's resident memory growth.
//
// Usage (from the repository root, with a test build):
//   TAVO_DESKTOP_EXE=build/test/desktop/tavo-desktop \
//     tests/e2e/with-display.sh node bench/reply_soak.mjs [rounds] [idle seconds]
import { applicationPid, percentile, residentKiB, soakRound } from "../tests/e2e/reply_soak.mjs";
import { exe, makeHome, openApp } from "../tests/e2e/webdriver.mjs";

const rounds = Number(process.argv[2] ?? 50);
const idleSeconds = Number(process.argv[3] ?? 60);
const groups = 4;
const perGroup = 100;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One call at a time, answers and rejections in turn: the bare round trip.
const sequentialScript = `
  const [count] = arguments;
  const done = arguments[arguments.length - 1];
  (async () => {
    const latencies = [];
    for (let i = 0; i < count; i++) {
      const start = performance.now();
      await window.__TAVO_DESKTOP__.invoke(i % 2 ? "no_such_command" : "desktop_update_info").catch(() => {});
      latencies.push(performance.now() - start);
    }
    return latencies;
  })().then(done, (e) => done(String(e)));
`;
const describe = (sorted) =>
  `median ${percentile(sorted, 50).toFixed(2)} ms, p99 ${percentile(sorted, 99).toFixed(2)} ms, max ${sorted.at(-1).toFixed(2)} ms`;

const home = makeHome();
const driver = await openApp(home);
let failed = false;
try {
  const pid = applicationPid(driver.child.pid, exe);
  if (!pid) throw new Error("the application's process was not found");

  // The first round warms caches up; growth is measured from after it.
  await soakRound(driver, groups, perGroup);
  const startKiB = residentKiB(pid);
  const latencies = [];
  let answered = 0;
  let wrong = 0;
  const started = Date.now();
  for (let i = 0; i < rounds; i++) {
    const round = await soakRound(driver, groups, perGroup);
    latencies.push(...round.latencies);
    answered += round.answered;
    wrong += round.wrong.length;
  }
  const burstSeconds = (Date.now() - started) / 1000;
  const afterBurstKiB = residentKiB(pid);
  await sleep(idleSeconds * 1000);
  const last = await soakRound(driver, groups, perGroup);
  const endKiB = residentKiB(pid);

  const sequential = (await driver.executeAsync(sequentialScript, [2000])).sort((a, b) => a - b);
  latencies.sort((a, b) => a - b);
  const calls = rounds * groups * perGroup;
  console.log(`calls: ${calls} in ${burstSeconds.toFixed(1)} s (${groups} x ${perGroup} in flight per round), answered ${answered}, wrong ${wrong}`);
  console.log(`round trip under load (400 in flight): ${describe(latencies)}`);
  console.log(`round trip one at a time (2000 calls): ${describe(sequential)}`);
  console.log(`resident memory: ${(startKiB / 1024).toFixed(1)} MiB after warm-up, +${((afterBurstKiB - startKiB) / 1024).toFixed(1)} MiB after the burst, +${((endKiB - startKiB) / 1024).toFixed(1)} MiB after ${idleSeconds} s idle and one more round`);
  console.log(`after idle: ${last.answered} of ${groups * perGroup} answered, alive`);
  failed = answered !== calls || wrong > 0 || last.answered !== groups * perGroup;
} finally {
  await driver.stop();
  await home.remove();
}
process.exit(failed ? 1 : 0);
