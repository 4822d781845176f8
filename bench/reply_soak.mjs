// The long soak of the command bridge in the real window: rounds of calls one
// at a time and in bursts of 400 (the soak test's mix, slow handlers such as
// the terminal probe included), then an idle, then one more round. Reports
// the round-trip latency the page measures (p50, p99; the page's clock counts
// whole milliseconds) for calls one at a time and for calls in flight
// together, the bare bridge round trip one at a time (calls the main thread
// answers at once), and the resident memory of the application's process and
// of its whole tree (web processes included) after a warm-up, after the
// bursts and after the idle.
//
// Usage (from the repository root, with a test build):
//   TAVO_DESKTOP_EXE=build/test/desktop/tavo-desktop \
//     tests/e2e/with-display.sh node bench/reply_soak.mjs [rounds=3] [idle seconds=60]
import { applicationPid, childrenOf, percentile, quickMix, residentKiB, soakRound } from "../tests/e2e/reply_soak.mjs";
import { exe, makeHome, openApp } from "../tests/e2e/webdriver.mjs";

const rounds = Number(process.argv[2] ?? 3);
const idleSeconds = Number(process.argv[3] ?? 60);
const round = { oneAtATime: 10_000, inFlight: 10_000, burst: 400, timings: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const describe = (latencies) => {
  const sorted = [...latencies].sort((a, b) => a - b);
  return `p50 ${percentile(sorted, 50).toFixed(2)} ms, p99 ${percentile(sorted, 99).toFixed(2)} ms, max ${sorted.at(-1).toFixed(2)} ms (${sorted.length} calls)`;
};

function treeKiB(pid) {
  let total = 0;
  for (const queue = [pid]; queue.length; ) {
    const next = queue.shift();
    try {
      total += residentKiB(next);
      queue.push(...childrenOf(next));
    } catch {
      // Gone meanwhile.
    }
  }
  return total;
}

const mib = (kib) => `${(kib / 1024).toFixed(1)} MiB`;
const change = (kib, from) => `${kib >= from ? "+" : ""}${(((kib - from) / from) * 100).toFixed(1)} %`;

const home = makeHome();
const driver = await openApp(home);
let failed = false;
try {
  const pid = applicationPid(driver.child.pid, exe);
  if (!pid) throw new Error("the application's process was not found");

  // The warm-up round fills caches; memory is measured from after it.
  await soakRound(driver, { ...round, oneAtATime: 1000, inFlight: 2000, timings: false });
  const start = { app: residentKiB(pid), tree: treeKiB(pid) };

  const sequential = [];
  const concurrent = [];
  let answered = 0;
  let wrong = 0;
  const began = Date.now();
  for (let i = 0; i < rounds; i++) {
    const outcome = await soakRound(driver, round);
    sequential.push(...outcome.sequential);
    concurrent.push(...outcome.concurrent);
    answered += outcome.answered;
    wrong += outcome.wrong.length;
  }
  const loadSeconds = (Date.now() - began) / 1000;
  const afterBursts = { app: residentKiB(pid), tree: treeKiB(pid) };
  await sleep(idleSeconds * 1000);
  const afterIdle = { app: residentKiB(pid), tree: treeKiB(pid) };
  const last = await soakRound(driver, { oneAtATime: 100, inFlight: 400, burst: 400 });
  const bare = await soakRound(driver, { oneAtATime: 10_000, timings: true, mix: quickMix });

  const calls = rounds * (round.oneAtATime + round.inFlight);
  console.log(`calls: ${calls} in ${loadSeconds.toFixed(1)} s (${rounds} rounds of ${round.oneAtATime} one at a time + ${round.inFlight} in bursts of ${round.burst}), answered ${answered}, wrong ${wrong}`);
  console.log(`one at a time: ${describe(sequential)}`);
  console.log(`in flight (bursts of ${round.burst}): ${describe(concurrent)}`);
  console.log(`bridge round trip one at a time (calls answered at once): ${describe(bare.sequential)}`);
  for (const [name, key] of [["application process", "app"], ["process tree", "tree"]]) {
    console.log(`${name} memory: ${mib(start[key])} after warm-up, ${mib(afterBursts[key])} after the bursts (${change(afterBursts[key], start[key])}), ${mib(afterIdle[key])} after ${idleSeconds} s idle (${change(afterIdle[key], start[key])})`);
  }
  console.log(`after the idle: ${last.answered} of 500 answered, ${last.wrong.length} wrong, alive`);
  failed = answered !== calls || wrong > 0 || last.answered !== 500 || last.wrong.length > 0 || bare.wrong.length > 0;
} finally {
  await driver.stop();
  await home.remove();
}
process.exit(failed ? 1 : 0);
