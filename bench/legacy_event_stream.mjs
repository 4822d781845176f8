// The older engine client keeping pace with a fast ordered event stream:
// 10,000 events a second for 10 s, every 20th one sent after its successor
// (5 % reordered) and every 101st one sent twice (1 % duplicated; never one
// that is also reordered), to the client running in Node. Two sources, one
// after the other: the fake engine's `tavo serve` over loopback, then an
// in-process stand-in that sends the same stream on the same 5 ms ticks, so
// the client's own figures show apart from what the engine and the network
// can carry.
//
// Prints per source the frame rate, the delivered rate (and whether every event
// came once and in order), the largest number of events waiting in the
// client's buffer, the acknowledgements sent, the longest synchronous stretch
// of the delivery path (from a frame arriving to the client's return from it:
// parsing, ordering, delivery, the saved cursor and any acknowledgement it
// sends) and the client's total time on frames.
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
const REORDER_EVERY = 20;
const DUPLICATE_EVERY = 101;
const TICK_MS = 5;

const requireFromWeb = createRequire(path.join(web, "package.json"));
const { runnerImport } = await import(pathToFileURL(requireFromWeb.resolve("vite")).href);
const { default: WebSocket } = await import(pathToFileURL(requireFromWeb.resolve("ws")).href);
const { module: clientModule } = await runnerImport(path.join(web, "src/legacy/engine/client.ts"), {
  configFile: false,
  logLevel: "silent",
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Browser storage in a map, so saving the cursor costs what it would.
function mapStorage() {
  const stored = new Map();
  return {
    getItem: (key) => stored.get(key) ?? null,
    setItem: (key, value) => stored.set(key, String(value)),
    removeItem: (key) => stored.delete(key),
  };
}

// One client fed by `makeSocket`, measured: the client's own frame listener
// is wrapped, so each call of it is one synchronous stretch of its work.
async function measure(makeSocket, record) {
  const stats = { acks: 0, largestBuffer: 0, longestStretchMs: 0, busyMs: 0, frames: 0, firstFrameAt: 0, lastFrameAt: 0 };
  let client;
  const socketFactory = (url) => {
    const socket = makeSocket(url);
    const send = socket.send.bind(socket);
    socket.send = (text) => {
      if (text.includes('"method":"events.ack"')) stats.acks += 1;
      send(text);
    };
    const addEventListener = socket.addEventListener.bind(socket);
    socket.addEventListener = (type, listener) => {
      if (type !== "message") return addEventListener(type, listener);
      return addEventListener(type, (event) => {
        const started = performance.now();
        listener(event);
        const ended = performance.now();
        stats.frames += 1;
        if (stats.firstFrameAt === 0) stats.firstFrameAt = started;
        stats.lastFrameAt = started;
        stats.busyMs += ended - started;
        stats.longestStretchMs = Math.max(stats.longestStretchMs, ended - started);
        stats.largestBuffer = Math.max(stats.largestBuffer, client.bufferedEventCount);
      });
    };
    return socket;
  };
  client = new clientModule.EngineClient({ storage: mapStorage(), socketFactory });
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
  const deadline = performance.now() + seconds * 1000 + 30_000;
  while (delivered.length < total && performance.now() < deadline) await sleep(50);
  await client.flushEventAcks();
  client.close();
  return {
    ...stats,
    delivered: delivered.length,
    inOrder: delivered.every((sequence, index) => sequence === index + 1),
    deliveredSpanS: (lastAt - firstAt) / 1000,
  };
}

function report(title, stats) {
  const framesS = (stats.lastFrameAt - stats.firstFrameAt) / 1000;
  console.log(`\n${title}`);
  console.log(`  frames received: ${stats.frames} over ${framesS.toFixed(2)} s (${Math.round(stats.frames / framesS)}/s)`);
  console.log(`  delivered: ${stats.delivered} of ${total}, each once and in order: ${stats.inOrder}`);
  console.log(`  delivered rate: ${Math.round(stats.delivered / stats.deliveredSpanS)} events/s over ${stats.deliveredSpanS.toFixed(2)} s`);
  console.log(`  largest buffer: ${stats.largestBuffer} events`);
  console.log(`  acknowledgements sent: ${stats.acks} (one per ${(stats.delivered / Math.max(stats.acks, 1)).toFixed(1)} events)`);
  console.log(`  longest synchronous stretch of the delivery path: ${stats.longestStretchMs.toFixed(2)} ms`);
  console.log(`  client busy with frames: ${(stats.busyMs / 1000).toFixed(2)} s, ${((stats.busyMs * 1000) / stats.frames).toFixed(1)} µs a frame`);
}

// The fake engine in a private home, as `tavo serve` with a burst scripted.
async function againstFakeEngine() {
  const dir = mkdtempSync(path.join(os.tmpdir(), "tavo-bench-stream-"));
  const home = path.join(dir, "home");
  mkdirSync(path.join(home, ".tavo"), { recursive: true, mode: 0o700 });
  const exe = path.join(dir, "tavo");
  copyFileSync(fakeEngine, exe);
  const stream = { reorderEvery: REORDER_EVERY, duplicateEvery: DUPLICATE_EVERY, burst: { count: total, perSecond, afterMs: 200 } };
  writeFileSync(path.join(dir, "fake-engine-scenario.json"), JSON.stringify({ legacy: { stream } }));
  const engine = spawn(exe, ["serve", "--port", "0"], { env: { ...process.env, HOME: home }, stdio: "ignore" });
  try {
    const file = path.join(home, ".tavo", "serve.json");
    for (let i = 0; i < 400; i += 1) {
      try {
        const record = JSON.parse(readFileSync(file, "utf8"));
        if (record.pid === engine.pid) return await measure((url) => new WebSocket(url), record);
      } catch (error) {
        if (!(error instanceof SyntaxError) && error.code !== "ENOENT") throw error;
      }
      await sleep(25);
    }
    throw new Error("the fake engine wrote no discovery record");
  } finally {
    engine.kill("SIGKILL");
    rmSync(dir, { recursive: true, force: true });
  }
}

// The same stream from this process: frames are dispatched on 5 ms ticks,
// as many as are due, and acknowledgements are answered on the next turn.
function inProcessEngine() {
  const listeners = { open: new Set(), message: new Set(), error: new Set(), close: new Set() };
  const emit = (type, event) => listeners[type].forEach((listener) => listener(event));
  const text = (message) => JSON.stringify({ jsonrpc: "2.0", ...message });
  const eventText = (sequence) =>
    text({
      method: "event.notice",
      params: { category: "output", text: "burst", index: sequence, deliveryCursor: { streamId: "bench", sequence } },
    });
  let timer = null;
  const socket = {
    readyState: 0,
    addEventListener: (type, listener) => listeners[type].add(listener),
    removeEventListener: (type, listener) => listeners[type].delete(listener),
    close() {
      clearInterval(timer);
      socket.readyState = 3;
      setImmediate(() => emit("close", {}));
    },
    send(data) {
      const request = JSON.parse(data);
      if (request.method === "initialize") {
        const result = {
          capabilities: { methods: ["events.replay", "events.ack", "events.snapshot"], events: [], features: [] },
          eventStream: { streamId: "bench", currentSequence: 0, earliestSequence: 1 },
        };
        setImmediate(() => emit("message", { data: text({ id: request.id, result }) }));
        setTimeout(startBurst, 200);
      } else if (request.method === "events.ack") {
        const { streamId, sequence } = request.params;
        setImmediate(() => emit("message", { data: text({ id: request.id, result: { streamId, acknowledged: sequence } }) }));
      }
    },
  };
  function startBurst() {
    const started = performance.now();
    let sent = 0;
    let held = null;
    timer = setInterval(() => {
      const due = Math.min(total, Math.floor(((performance.now() - started) * perSecond) / 1000) + 1);
      while (sent < due) {
        sent += 1;
        if (sent % REORDER_EVERY === 0 && sent < total) {
          held = sent;
          continue;
        }
        emit("message", { data: eventText(sent) });
        if (sent % DUPLICATE_EVERY === 0) emit("message", { data: eventText(sent) });
        if (held !== null) {
          emit("message", { data: eventText(held) });
          held = null;
        }
      }
      if (sent >= total) clearInterval(timer);
    }, TICK_MS);
  }
  setImmediate(() => {
    socket.readyState = 1;
    emit("open", {});
  });
  return socket;
}

console.log(`${total} events over ${seconds} s (${perSecond}/s, 5 % reordered, 1 % duplicated)`);
console.log(`machine load (1 min): ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`);
report("from the fake engine's tavo serve over loopback", await againstFakeEngine());
report("from an in-process stand-in on 5 ms ticks", await measure(inProcessEngine, { host: "127.0.0.1", port: 1, token: "bench" }));
