// The page's own fetch of an 8 MiB media item through the "tavo-media"
// scheme in the real window, against a direct loopback GET of the same item
// from the engine. Prints the median time and rate of each, and the ratio.
//
// With a test build:
//   TAVO_DESKTOP_EXE=build/test/desktop/tavo-desktop tests/e2e/with-display.sh node bench/media_fetch.mjs [rounds=15]
import { readFileSync } from "node:fs";

import { appBesideEngine, Driver, engineRecordOf, makeHome } from "../tests/e2e/webdriver.mjs";

const rounds = Number(process.argv[2] ?? 15);
const SIZE = 8 * 1024 * 1024;
const id = "5e".repeat(32);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const report = (name, times) => {
  const ms = median(times);
  console.log(`${name.padEnd(24)} ${ms.toFixed(1).padStart(7)} ms  ${(SIZE / (1024 * 1024) / (ms / 1000)).toFixed(0).padStart(6)} MiB/s  (median of ${times.length})`);
  return ms;
};

// Runs in the page: each round fetches the item whole and checks its size.
const pageFetches = `
  const done = arguments[arguments.length - 1];
  (async () => {
    const times = [];
    for (let round = 0; round < arguments[1]; round++) {
      const start = performance.now();
      const response = await fetch("tavo-media://localhost/" + arguments[0]);
      const bytes = (await response.arrayBuffer()).byteLength;
      times.push(performance.now() - start);
      if (!response.ok || bytes !== ${SIZE}) throw new Error("status " + response.status + ", " + bytes + " bytes");
    }
    return times;
  })().then(done, (error) => done({ thrown: String(error) }));`;

async function directFetches(port, token) {
  const times = [];
  for (let round = 0; round < rounds; round++) {
    const start = performance.now();
    const response = await fetch(`http://127.0.0.1:${port}/workspace-media/${id}`, { headers: { Authorization: `Bearer ${token}` } });
    const bytes = (await response.arrayBuffer()).byteLength;
    times.push(performance.now() - start);
    if (!response.ok || bytes !== SIZE) throw new Error(`direct GET: status ${response.status}, ${bytes} bytes`);
  }
  return times;
}

const home = makeHome();
const app = appBesideEngine(home, { media: { [id]: { type: "video/mp4", size: SIZE } } });
const driver = await Driver.start(home.env);
try {
  await driver.newSession([], app);
  await driver.waitFor(async () => (await driver.execute("return document.readyState")) === "complete", "the page");
  if (!(await driver.invoke("workspace_connection", { clientLocale: "en" })).ok) throw new Error("the engine did not attach");
  const { port, token } = JSON.parse(readFileSync(engineRecordOf(home.home), "utf8"));
  // One of each first, so neither side pays for a cold start in the figures.
  await driver.executeAsync(pageFetches, [id, 1]);
  await directFetches(port, token);
  const page = await driver.executeAsync(pageFetches, [id, rounds]);
  if (page.thrown) throw new Error(`page fetch: ${page.thrown}`);
  const pageMs = report("page fetch (tavo-media)", page);
  const directMs = report("direct loopback GET", await directFetches(port, token));
  console.log(`ratio page/direct: ${(pageMs / directMs).toFixed(2)}`);
} finally {
  await driver.stop();
  await home.remove();
}
