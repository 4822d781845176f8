// Starts the native fake engine for tests that run over real loopback. The
// executable is named by TAVO_FAKE_ENGINE_EXE when the native build is there.
import { spawn, type ChildProcess } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import WebSocket from "ws";
import type { CoreSocket, CoreSocketFactory } from "../core/socket";

export const fakeEngineExe = process.env.TAVO_FAKE_ENGINE_EXE;

export const nodeSocketFactory: CoreSocketFactory = (url) => new WebSocket(url) as unknown as CoreSocket;

export interface RunningEngine {
  readonly child: ChildProcess;
  readonly dir: string;
  readonly connection: Record<string, unknown>;
  stop(): void;
  // Every JSON-RPC message the engine received, with the socket it came on.
  frames(): Array<{ socket: number; message: Record<string, unknown> }>;
}

export async function startFakeEngine(scenario: object = {}): Promise<RunningEngine> {
  const dir = mkdtempSync(path.join(os.tmpdir(), "tavo-workspace-"));
  const exe = path.join(dir, "tavo");
  copyFileSync(fakeEngineExe!, exe);
  writeFileSync(path.join(dir, "fake-engine-scenario.json"), JSON.stringify(scenario));
  const root = path.join(dir, "root");
  mkdirSync(root, { mode: 0o700 });
  const child = spawn(exe, ["workspace", "serve", "--root", root, "--port", "0"], { stdio: "ignore" });
  const recordPath = path.join(root, "home", ".tavo", "workspace-runtime", "serve-v2.json");
  for (let i = 0; i < 200 && !existsSync(recordPath); i += 1) await new Promise((resolve) => setTimeout(resolve, 25));
  const record = JSON.parse(readFileSync(recordPath, "utf8")) as Record<string, unknown>;
  const log = path.join(dir, "fake-engine-frames.jsonl");
  return {
    child,
    dir,
    connection: {
      port: record.port,
      token: record.token,
      instanceId: record.instanceId,
      root,
      syntheticOnly: false,
      executionMode: "workspace",
    },
    stop() {
      child.kill("SIGKILL");
      rmSync(dir, { recursive: true, force: true });
    },
    frames() {
      if (!existsSync(log)) return [];
      return readFileSync(log, "utf8")
        .trim()
        .split("\n")
        .map((line) => JSON.parse(line) as { socket: number; message: Record<string, unknown> });
    },
  };
}

export async function eventually(check: () => boolean, timeoutMs = 5000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > deadline) throw new Error("condition not reached in time");
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
