// The older engine client keeping pace with a fast ordered event stream: the
// fake engine's `tavo serve` sends 10,000 events a second for 10 s, every 20th
// one after its successor (5 % reordered) and every 100th one twice (1 %
// duplicated; every 101st, so it never falls on a reordered one), to the
// client running in Node. Prints the delivered rate, the
// largest number of events waiting in the client's buffer, the acknowledgements
// sent, and the longest synchronous stretch of the delivery path (from a frame
// arriving to the client's return from it: parsing, ordering, delivery, the
// saved cursor and any acknowledgement it sends).
//
// With a test build and the web packages installed:
//   node bench/legacy_event_stream.mjs build/test/tools/fake-engine/tavo [seconds=10] [perSecond=10000]
import { spawn } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

const root = path.resolve(import.meta.dirname, "..");
const web = path.join(root, "web");
const fakeEngine = path.resolve(process.argv[2] ?? path.join(root, "build/test/tools/fake-engine/tavo"));
const seconds = Number(process.argv[3] ?? 10);
const perSecond = Number(process.argv[4] ?? 10_000);
const total = seconds * perSecond;

const requireFromWeb = createRequire(path.join(web, "package.json"));
const { runnerImport } = await import(pathToFileURL(requireFromWeb.resolve("vite")).href);
const { default: WebSocket } = await import(pathToFileURL(requireFromWeb.resolve("ws")).href);
const { module: clientModule } = await runnerImport(path.join(web, "src/legacy/engine/client.ts"), {
  configFile: false,
  logLevel: "silent",
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A private home and a copy of the engine beside its scenario.
const dir = mkdtempSync(path.join(os.tmpdir(), "tavo-bench-stream-"));
const home = path.join(dir, "home");
mkdirSync(path.join(home, ".tavo"), { recursive: true, mode: 0o700 });
const exe = path.join(dir, "tavo");
copyFileSync(fakeEngine, exe);
writeFileSync(
  path.join(dir, "fake-engine-scenario.json"),
  JSON.stringify({
    legacy: {
      stream: {
        reorderEvery: 20,
        duplicateEvery: 101,
        burst: { count: total, perSecond, afterMs: 200 },
      },
    },
  }),
);
const engine = spawn(exe, ["serve", "--port", "0"], { env: { ...process.env, HOME: home }, stdio: "ignore" });

function cleanUp() {
  engine.kill("SIGKILL");
  rmSync(dir, { recursive: true, force: true });
}

async function discoveryRecord() {
  const file = path.join(home, ".tavo", "serve.json");
  for (let i = 0; i < 400; i += 1) {
    try {
      const record = JSON.parse(readFileSync(file, "utf8"));
      if (record.pid === engine.pid) return record;
    } catch {
      // Not written yet.
    }
    await sleep(25);
  }
  throw new Error("the fake engine wrote no discovery record");
}

// Browser storage in a map, so saving the cursor costs what it would.
const stored = new Map();
const storage = {
  getItem: (key) => stored.get(key) ?? null,
  setItem: (key, value) => stored.set(key, String(value)),
  removeItem: (key) => stored.delete(key),
};

let acks = 0;
let largestBuffer = 0;
let longestStretchMs = 0;
let busyMs = 0;
let frames = 0;
let firstFrameAt = 0;
let lastFrameAt = 0;
let client;

// Runs first on every frame; the microtask it queues runs once the client's
// own listener has returned, so the difference is the client's synchronous work.
function instrumented(url) {
  const socket = new WebSocket(url);
  const send = socket.send.bind(socket);
  socket.send = (text) => {
    if (text.includes('"method":"events.ack"')) acks += 1;
    send(text);
  };
  socket.addEventListener("message", () => {
    frames += 1;
    const started = performance.now();
    if (firstFrameAt === 0) firstFrameAt = started;
    lastFrameAt = started;
    queueMicrotask(() => {
      const stretch = performance.now() - started;
      busyMs += stretch;
      longestStretchMs = Math.max(longestStretchMs, stretch);
      largestBuffer = Math.max(largestBuffer, client.bufferedEventCount);
    });
  });
  return socket;
}

try {
  const record = await discoveryRecord();
  client = new clientModule.EngineClient({ storage, socketFactory: instrumented });
  const delivered = [];
  let firstAt = 0;
  let lastAt = 0;
  client.onEvent = (event) => {
    const sequence = event.deliveryCursor?.sequence;
    if (typeof sequence !== "number") return;
    if (delivered.length === 0) firstAt = performance.now();
    lastAt = performance.now();
    delivered.push(sequence);
  };
  await client.connect(record.host, record.port);
  await client.initialize(record.token);

  const deadline = performance.now() + seconds * 1000 + 20_000;
  while (delivered.length < total && performance.now() < deadline) await sleep(50);
  await client.flushEventAcks();

  const inOrder = delivered.every((sequence, index) => sequence === index + 1);
  const spanS = (lastAt - firstAt) / 1000;
  console.log(`sent by the engine: ${total} events over ${seconds} s (${perSecond}/s, 5 % reordered, 1 % duplicated)`);
  const framesS = (lastFrameAt - firstFrameAt) / 1000;
  console.log(`frames received: ${frames} over ${framesS.toFixed(2)} s (${Math.round(frames / framesS)}/s)`);
  console.log(`delivered: ${delivered.length}, each once and in order: ${inOrder}`);
  console.log(`delivered rate: ${Math.round(delivered.length / spanS)} events/s over ${spanS.toFixed(2)} s`);
  console.log(`largest buffer: ${largestBuffer} events`);
  console.log(`acknowledgements sent: ${acks} (one per ${(delivered.length / Math.max(acks, 1)).toFixed(1)} events)`);
  console.log(`longest synchronous stretch of the delivery path: ${longestStretchMs.toFixed(2)} ms`);
  console.log(`client busy with frames: ${(busyMs / 1000).toFixed(2)} s in all, ${((busyMs * 1000) / frames).toFixed(1)} µs a frame`);
  console.log(`machine load (1 min): ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`);
  client.close();
} finally {
  cleanUp();
}
