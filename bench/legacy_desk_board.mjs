// The organization desk's board with a snapshot of 1,000 tasks, in the
// screen tests' headless Chromium against the fake older engine: the time
// from opening the "groups" zone to the painted board (the directory and
// snapshot reads included), from "Refresh snapshot" to the painted board,
// and from choosing a state filter to its painted cards (1,000 to 2 and
// back), each until the first cards and until all cards are painted.
// Prints each round and the medians.
//
// With a test build and the front end built (`cd web && npx vite build`):
//   node bench/legacy_desk_board.mjs build/test/tools/fake-engine/tavo [rounds=5]
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

const root = path.resolve(import.meta.dirname, "..");
const web = path.join(root, "web");
process.env.TAVO_FAKE_ENGINE_EXE = path.resolve(process.argv[2] ?? path.join(root, "build/test/tools/fake-engine/tavo"));
const rounds = Number(process.argv[3] ?? 5);
const TASKS = 1000;
// The sample holds three open tasks; the rest are added open.
const scenario = { legacy: { organization: true, desk: { extraTasks: TASKS - 3 }, capabilities: { features: { add: ["collaboration.remote.v1"] } } } };

const requireFromWeb = createRequire(path.join(web, "package.json"));

async function bundleSupport(dir) {
  const entry = path.join(dir, "entry.ts");
  writeFileSync(
    entry,
    [
      `export { startShellHarness } from ${JSON.stringify(path.join(web, "e2e/support/shellPage.ts"))};`,
      `export { legacyEngineHome, LEGACY_COMMANDS } from ${JSON.stringify(path.join(web, "e2e/support/legacyEngine.ts"))};`,
    ].join("\n"),
  );
  const vite = await import(requireFromWeb.resolve("vite"));
  await vite.build({
    configFile: false,
    logLevel: "warn",
    root: web,
    build: { ssr: true, outDir: dir, emptyOutDir: false, rollupOptions: { input: { support: entry }, output: { format: "es", entryFileNames: "[name].mjs" } } },
  });
  return import(path.join(dir, "support.mjs"));
}

// Runs `act` in the page and answers the milliseconds until the new board's
// first cards are painted, and until all `count` of them are.
function timed(page, act, count) {
  return page.evaluate(
    ([action, expected]) =>
      new Promise((resolve) => {
        const started = performance.now();
        const painted = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - started))));
        const before = document.querySelector(".groups-board")?.dataset.fetchedAt ?? null;
        const filter = document.querySelector(".groups-chip[aria-pressed=true]")?.dataset.state ?? null;
        let first = null;
        if (action.key) window.dispatchEvent(new KeyboardEvent("keydown", { key: action.key, ctrlKey: true, bubbles: true }));
        else document.querySelector(action.selector).click();
        const check = async () => {
          const grid = document.querySelector(".groups-tasks");
          // The board is new once it is ready with another read time or filter than before.
          const board = document.querySelector(".groups-board");
          const changed = board?.dataset.fetchedAt !== before || document.querySelector(".groups-chip[aria-pressed=true]")?.dataset.state !== filter;
          const fresh = grid && board?.dataset.phase === "ready" && changed;
          if (fresh && first === null) first = painted();
          if (fresh && grid.dataset.complete === "true" && grid.children.length === expected) resolve({ first: await first, full: await painted() });
          else requestAnimationFrame(check);
        };
        check();
      }),
    [act, count],
  );
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

// Two levels below the web folder, as the screen tests' support sits, so the
// bundle finds Playwright and the built front end where they expect them.
const dir = mkdtempSync(path.join(web, "node_modules", ".tavo-bench-desk-"));
const { startShellHarness, legacyEngineHome, LEGACY_COMMANDS } = await bundleSupport(dir);
const harness = await startShellHarness();
const figures = {};
const keep = (name, value) => (figures[name] ??= []).push(value);
try {
  for (let round = 1; round <= rounds; round += 1) {
    const home = legacyEngineHome(scenario);
    try {
      const relayed = Object.fromEntries(LEGACY_COMMANDS.map((command) => [command, { relay: true }]));
      const page = await harness.open({
        script: { workspace_entry_mode: { answer: "legacy" }, ...relayed },
        prepare: (context) => context.exposeFunction("__TAVO_NATIVE_RELAY__", (command, args) => home.relay(command, args)),
      });
      await page.click(".legacy-boot-card[data-intent=assistant] button", { timeout: 20_000 });
      await page.waitForSelector("[data-entry='core.groups']", { timeout: 20_000 });
      const steps = [
        ["open", await timed(page, { key: "4" }, TASKS)],
        ["refresh", await timed(page, { selector: ".groups-refresh" }, TASKS)],
        ["filter 1,000 → 2", await timed(page, { selector: ".groups-chip[data-state=claimed]" }, 2)],
        ["filter 2 → 1,000", await timed(page, { selector: ".groups-chip[data-state=open]" }, TASKS)],
      ];
      for (const [name, { first, full }] of steps) {
        keep(`${name} first`, first);
        keep(`${name} all`, full);
      }
      console.log(`round ${round}: ${steps.map(([name, { first, full }]) => `${name} ${ms(first)} / ${ms(full)}`).join(", ")}`);
      await page.context().close();
    } finally {
      await home.remove();
    }
  }
  console.log(`medians of ${rounds} rounds (first cards / all cards painted):`);
  for (const name of ["open", "refresh", "filter 1,000 → 2", "filter 2 → 1,000"]) {
    console.log(`  ${name}: ${ms(median(figures[`${name} first`]))} / ${ms(median(figures[`${name} all`]))}`);
  }
} finally {
  await harness.close();
  rmSync(dir, { recursive: true, force: true });
}
