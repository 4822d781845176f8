// Scheduled-task board benchmark (not a timed test): the board's sidebar and
// page with 2,000 schedules and 10,000 runs in headless Chromium, built from
// the front end's own sources. Prints, per change, the median and worst time
// from the input to the next painted frame for switching views and for
// typing a search one character at a time, and the longest main-thread task
// seen meanwhile. Run by hand with the web packages installed:
//
//   node bench/automation_board.mjs [--rounds 5]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";

const { values } = parseArgs({ options: { rounds: { type: "string", default: "5" } } });
const rounds = Number(values.rounds);
const web = path.resolve(import.meta.dirname, "../web");
const requireFromWeb = createRequire(path.join(web, "package.json"));
const screens = path.join(web, "src/legacy/screens/automations");

// The page: the board over generated data, with the view and the search
// the host would hold, and hooks the measurement drives.
const ENTRY = `
import { useState } from "react";
import { createRoot } from "react-dom/client";
import { flushSync } from "react-dom";
import { AutomationSidebar, AutomationsPage } from ${JSON.stringify(path.join(screens, "Automations.tsx"))};
import { ENGLISH_AUTOMATION_COPY } from ${JSON.stringify(path.join(web, "src/legacy/model/automations/automationCopy.ts"))};

const now = Date.now();
const forms = [(i) => ({ scheduleSpec: (i % 60) + " " + (i % 24) + " * * *" }), (i) => ({ schedule: { everyMs: ((i % 12) + 1) * 1_800_000 } }), (i) => ({ schedule: { cron: "0 7 " + ((i % 28) + 1) + " * *" } }), (i) => ({ schedule: { kind: "once", runAt: new Date(now + i * 60_000).toISOString() } })];
const jobs = Array.from({ length: 2000 }, (_, i) => ({
  id: "job-" + i,
  name: "Schedule " + i + (i % 7 === 0 ? " digest" : " report"),
  description: "Summarise the work of team " + (i % 40) + " and send it on.",
  cwd: "/srv/projects/site-" + (i % 50),
  enabled: i % 11 !== 0,
  lastStatus: i % 13 === 0 ? "error" : "ok",
  lastRunAt: Math.floor(now / 1000) - i * 60,
  lastDurationMs: 950 + i,
  nextRunAt: now + ((i * 7919) % 2000) * 60_000,
  delivery: i % 5 === 0 ? { kind: "webhook", state: "retrying", pendingCount: 2 } : { kind: "none" },
  ...forms[i % forms.length](i),
}));
const sessions = Array.from({ length: 10000 }, (_, i) => ({
  id: "run-" + i, source: "cron", jobId: "job-" + (i % 2000), status: i % 17 === 0 ? "error" : "ok",
  startedAt: new Date(now - i * 30_000).toISOString(), updatedAt: new Date(now - i * 30_000).toISOString(),
  summary: "Run " + i + " finished.", durationMs: 1200 + i, unread: i % 9 === 0,
}));
const scheduler = { supported: true, installed: true, healthy: true, status: "ready" };

function Board() {
  const [view, setView] = useState("tasks");
  window.__setView = (next) => flushSync(() => setView(next));
  return (
    <div style={{ display: "grid", gridTemplateColumns: "260px 1fr", height: "100vh" }}>
      <AutomationSidebar copy={ENGLISH_AUTOMATION_COPY} jobs={jobs} sessions={sessions} scheduler={scheduler} view={view} onViewChange={setView} />
      <AutomationsPage copy={ENGLISH_AUTOMATION_COPY} locale="en" jobs={jobs} sessions={sessions} scheduler={scheduler} view={view} openReplay={async () => {}} />
    </div>
  );
}
createRoot(document.getElementById("root")).render(<Board />);
`;

// Times one change to the next painted frame, and the longest task meanwhile.
const MEASURE = `async ([kind, value]) => {
  let longest = 0;
  const observer = new PerformanceObserver((list) => { for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration); });
  observer.observe({ type: "longtask" });
  const started = performance.now();
  if (kind === "view") window.__setView(value);
  else {
    const input = document.querySelector(".automation-toolbar input");
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
    setter.call(input, value);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  }
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const elapsed = performance.now() - started;
  await new Promise((resolve) => setTimeout(resolve, 0));
  observer.disconnect();
  return [elapsed, longest];
}`;

async function build(dir) {
  writeFileSync(path.join(dir, "entry.jsx"), ENTRY);
  writeFileSync(path.join(dir, "index.html"), `<!doctype html><meta charset="utf-8"><div id="root"></div><script type="module" src="./entry.jsx"></script>`);
  const vite = await import(requireFromWeb.resolve("vite"));
  await vite.build({ configFile: false, logLevel: "warn", root: dir, esbuild: { jsx: "automatic" }, resolve: { alias: { react: path.join(web, "node_modules/react"), "react-dom": path.join(web, "node_modules/react-dom") } }, build: { outDir: path.join(dir, "out"), emptyOutDir: true } });
  return path.join(dir, "out");
}

function serve(root) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css" };
  const server = createServer((request, response) => {
    const asked = new URL(request.url, "http://127.0.0.1").pathname;
    const file = path.join(root, path.normalize(asked === "/" ? "/index.html" : asked));
    let body = null;
    try {
      body = file.startsWith(root) ? readFileSync(file) : null;
    } catch {
      body = null;
    }
    if (body === null) return void response.writeHead(404).end();
    response.writeHead(200, { "content-type": types[path.extname(file)] ?? "application/octet-stream" }).end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const report = (name, samples) => {
  const times = samples.map(([elapsed]) => elapsed);
  const tasks = samples.map(([, longest]) => longest);
  console.log(`${name}: median ${median(times).toFixed(1)} ms, worst ${Math.max(...times).toFixed(1)} ms, longest task ${Math.max(...tasks).toFixed(1)} ms (${samples.length} changes)`);
};

const dir = mkdtempSync(path.join(os.tmpdir(), "tavo-bench-board-"));
const { chromium } = requireFromWeb("playwright-core");
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox", "--disable-gpu"] });
const server = await serve(await build(dir));
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector(".automation-row");
  const views = [];
  const byView = {};
  const typing = [];
  for (let round = 0; round < rounds; round += 1) {
    for (const view of ["attention", "paused", "runs", "tasks"]) {
      const sample = await page.evaluate(`(${MEASURE})(["view", "${view}"])`);
      views.push(sample);
      (byView[view] ??= []).push(sample);
    }
    let text = "";
    for (const character of "digest 1") typing.push(await page.evaluate(`(${MEASURE})(["search", ${JSON.stringify((text += character))}])`));
    typing.push(await page.evaluate(`(${MEASURE})(["search", ""])`));
  }
  report("switch view", views);
  for (const [view, samples] of Object.entries(byView)) report(`  to ${view}`, samples);
  report("type a search", typing);
} finally {
  server.close();
  await browser.close();
  rmSync(dir, { recursive: true, force: true });
}
