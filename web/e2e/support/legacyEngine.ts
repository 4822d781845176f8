// The older engine for browser and Node tests: a copy of the fake engine in a
// private directory, run as `tavo serve` with a private HOME, and the four
// desktop commands the older interface uses to find, start and retire it,
// answered the way the desktop answers them.
import { spawn, type ChildProcess } from "node:child_process";
import os from "node:os";
import { closeSync, existsSync, mkdirSync, openSync, rmSync, unlinkSync } from "node:fs";
import path from "node:path";
import { copyEngine, exited, readTextIfThere as readIfThere, type LoggedFrame } from "./fakeEngine";

export const LEGACY_COMMANDS = ["start_serve", "read_discovery", "read_serve_log", "terminate_legacy_serve"] as const;

export type RelayAnswer = { readonly answer: unknown } | { readonly reject: string };

export interface LegacyEngineHome {
  // The private HOME; the engine keeps ~/.tavo/serve.json and serve.log in it.
  readonly home: string;
  // `start_serve`: retires an engine the record names, starts a new one and
  // answers its pid at once, before it wrote its record.
  startServe(): number;
  // Starts an engine and waits until its record names it.
  start(): Promise<{ pid: number; record: Record<string, unknown> }>;
  readDiscovery(): string | null;
  readServeLog(): string;
  terminate(expectedPid: number): Promise<null>;
  // Answers one desktop command the page sent through the native mock.
  relay(command: string, args: Record<string, unknown>): Promise<RelayAnswer>;
  // The scenario the next engine started here reads.
  writeScenario(scenario: object): void;
  // Every JSON-RPC frame the engines of this home received.
  frames(): LoggedFrame[];
  remove(): Promise<void>;
}

const TERMINATE_WAIT_MS = 5000;
const POLL_MS = 50;
const LOG_LINES = 40;

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

function alive(pid: number): boolean {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

function pidOf(text: string | null): number | null {
  if (text === null) return null;
  try {
    const pid = (JSON.parse(text) as { pid?: unknown }).pid;
    return Number.isSafeInteger(pid) && (pid as number) > 1 ? (pid as number) : null;
  } catch {
    return null;
  }
}

export function legacyEngineHome(scenario: object = {}): LegacyEngineHome {
  const { dir, exe, writeScenario, frames } = copyEngine("tavo-legacy-engine-", scenario);
  const home = path.join(dir, "home");
  const tavoDir = path.join(home, ".tavo");
  mkdirSync(tavoDir, { recursive: true, mode: 0o700 });
  const recordFile = path.join(tavoDir, "serve.json");
  const logFile = path.join(tavoDir, "serve.log");
  const children: ChildProcess[] = [];

  const ownChild = (pid: number) => children.find((child) => child.pid === pid && child.exitCode === null && child.signalCode === null);

  async function stop(pid: number): Promise<boolean> {
    const child = ownChild(pid);
    if (!child) return !alive(pid);
    child.kill("SIGTERM");
    const deadline = Date.now() + TERMINATE_WAIT_MS;
    while (Date.now() < deadline) {
      if (child.exitCode !== null || child.signalCode !== null) return true;
      await sleep(POLL_MS);
    }
    return false;
  }

  const api: LegacyEngineHome = {
    home,
    startServe() {
      // The desktop retires whatever engine the record names before it starts one.
      const previous = pidOf(readIfThere(recordFile));
      if (previous !== null) ownChild(previous)?.kill("SIGKILL");
      const log = openSync(logFile, "w", 0o600);
      try {
        const child = spawn(exe, ["serve", "--port", "0"], {
          // The engine's folder is its personal workspace; a checkout under
          // /tmp would make the sample's conversations temporary ones.
          cwd: os.homedir(),
          env: { ...process.env, HOME: home, TAVO_DESKTOP_SIDECAR: "1" },
          stdio: ["ignore", log, log],
        });
        children.push(child);
        return child.pid!;
      } finally {
        closeSync(log);
      }
    },
    async start() {
      const pid = api.startServe();
      for (let i = 0; i < 400; i += 1) {
        const text = readIfThere(recordFile);
        if (pidOf(text) === pid) return { pid, record: JSON.parse(text!) as Record<string, unknown> };
        if (!ownChild(pid)) throw new Error("the fake engine exited before it wrote its record");
        await sleep(25);
      }
      throw new Error("the fake engine wrote no discovery record");
    },
    readDiscovery() {
      const text = readIfThere(recordFile);
      const pid = pidOf(text);
      return pid !== null && alive(pid) ? text : null;
    },
    readServeLog() {
      const text = readIfThere(logFile);
      if (text === null) return "";
      return text.replace(/\n$/, "").split("\n").slice(-LOG_LINES).join("\n");
    },
    async terminate(expectedPid) {
      const text = readIfThere(recordFile);
      if (pidOf(text) !== expectedPid) throw new Error("the running Tavo engine changed; reconnect before restarting it");
      if (!(await stop(expectedPid))) throw new Error("legacy Tavo engine did not stop within 5 seconds");
      if (readIfThere(recordFile) === text && existsSync(recordFile)) unlinkSync(recordFile);
      return null;
    },
    async relay(command, args) {
      try {
        switch (command) {
          case "start_serve":
            return { answer: api.startServe() };
          case "read_discovery":
            return { answer: api.readDiscovery() };
          case "read_serve_log":
            return { answer: api.readServeLog() };
          case "terminate_legacy_serve":
            return { answer: await api.terminate(Number(args.expectedPid)) };
          default:
            return { reject: `Command ${command} not found` };
        }
      } catch (error) {
        return { reject: error instanceof Error ? error.message : String(error) };
      }
    },
    writeScenario,
    frames,
    async remove() {
      for (const child of children) child.kill("SIGKILL");
      await Promise.all(children.map(exited));
      rmSync(dir, { recursive: true, force: true });
    },
  };
  return api;
}
