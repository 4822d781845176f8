// The native fake engine for browser tests: a copy of the executable in a
// private directory beside its scenario, serving a Workspace root that
// outlives each engine run, so a test can restart the engine on it.
import { spawn, type ChildProcess } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";

export const fakeEngineExe = process.env.TAVO_FAKE_ENGINE_EXE;

/** What the desktop's `workspace_connection` answers for a running engine. */
export interface EngineConnection {
  readonly port: number;
  readonly token: string;
  readonly instanceId: string;
  readonly root: string;
  readonly syntheticOnly: false;
  readonly executionMode: "workspace";
}

export interface EngineRun {
  readonly pid: number;
  readonly child: ChildProcess;
  readonly connection: EngineConnection;
  /** Ends the engine at once, the way a crash would, and waits for it to exit. */
  kill(): Promise<void>;
}

export interface EngineHome {
  readonly root: string;
  start(): Promise<EngineRun>;
  /** Every JSON-RPC message the engines of this home received. */
  frames(): LoggedFrame[];
  remove(): Promise<void>;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export function readTextIfThere(file: string): string | null {
  try {
    return readFileSync(file, "utf8");
  } catch {
    return null;
  }
}

function readJsonIfThere(file: string): Record<string, unknown> | null {
  try {
    return JSON.parse(readTextIfThere(file) ?? "") as Record<string, unknown>;
  } catch {
    return null;
  }
}

export function exited(child: ChildProcess): Promise<void> {
  return child.exitCode !== null || child.signalCode !== null
    ? Promise.resolve()
    : new Promise((resolve) => child.once("exit", () => resolve()));
}

export interface LoggedFrame {
  readonly pid: number;
  readonly socket: number;
  // The frame as it came, and parsed (null when it was not JSON).
  readonly text: string;
  readonly message: Record<string, unknown> | null;
}

/** A private copy of the fake engine beside the scenario it reads at start. */
export interface EngineCopy {
  readonly dir: string;
  readonly exe: string;
  writeScenario(scenario: object): void;
  /** Every JSON-RPC frame the engines run from this copy received. */
  frames(): LoggedFrame[];
}

export function copyEngine(prefix: string, scenario: object): EngineCopy {
  if (!fakeEngineExe) throw new Error("TAVO_FAKE_ENGINE_EXE must name the fake engine");
  const dir = mkdtempSync(path.join(os.tmpdir(), prefix));
  const exe = path.join(dir, "tavo");
  copyFileSync(fakeEngineExe, exe);
  const writeScenario = (next: object) => writeFileSync(path.join(dir, "fake-engine-scenario.json"), JSON.stringify(next));
  writeScenario(scenario);
  return {
    dir,
    exe,
    writeScenario,
    frames() {
      const log = readTextIfThere(path.join(dir, "fake-engine-frames.jsonl"));
      if (!log) return [];
      return log
        .trim()
        .split("\n")
        .map((line) => JSON.parse(line) as LoggedFrame);
    },
  };
}

export function engineHome(scenario: object = {}): EngineHome {
  const { dir, exe, frames } = copyEngine("tavo-screens-engine-", scenario);
  const root = path.join(dir, "root");
  mkdirSync(root, { mode: 0o700 });
  const record = path.join(root, "home", ".tavo", "workspace-runtime", "serve-v2.json");
  const children: ChildProcess[] = [];

  return {
    root,
    async start() {
      const child = spawn(exe, ["workspace", "serve", "--root", root, "--port", "0"], { stdio: "ignore" });
      children.push(child);
      // A restarted engine replaces the record its predecessor left behind.
      let written: Record<string, unknown> | null = null;
      for (let i = 0; i < 400; i += 1) {
        written = readJsonIfThere(record);
        if (written?.pid === child.pid) break;
        if (child.exitCode !== null) throw new Error(`the fake engine exited with ${child.exitCode}`);
        await sleep(25);
      }
      if (!written || written.pid !== child.pid) throw new Error("the fake engine wrote no connection record");
      return {
        pid: child.pid!,
        child,
        connection: {
          port: written.port as number,
          token: written.token as string,
          instanceId: written.instanceId as string,
          root,
          syntheticOnly: false,
          executionMode: "workspace",
        },
        async kill() {
          child.kill("SIGKILL");
          await exited(child);
        },
      };
    },
    frames,
    async remove() {
      for (const child of children) child.kill("SIGKILL");
      await Promise.all(children.map(exited));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
