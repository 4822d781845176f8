// The client against the real fake engine over loopback. Runs when the
// native build is there (scripts/test.sh names the engine's executable).
import { spawn, type ChildProcess } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { afterEach, describe, expect, it } from "vitest";
import WebSocket from "ws";

import { WorkspaceCoreClient } from "./client";
import type { CoreSocket, CoreSocketFactory } from "./socket";
import { fakeLocalization } from "./testing/fakeLocalization";

const engine = process.env.TAVO_FAKE_ENGINE_EXE;

const nodeSocketFactory: CoreSocketFactory = (url) => new WebSocket(url) as unknown as CoreSocket;

interface RunningEngine {
  child: ChildProcess;
  dir: string;
  connection: Record<string, unknown>;
}

const running: RunningEngine[] = [];

async function startEngine(scenario: object = {}): Promise<RunningEngine> {
  const dir = mkdtempSync(path.join(os.tmpdir(), "tavo-client-"));
  const exe = path.join(dir, "tavo");
  copyFileSync(engine!, exe);
  writeFileSync(path.join(dir, "fake-engine-scenario.json"), JSON.stringify(scenario));
  const root = path.join(dir, "root");
  mkdirSync(root, { mode: 0o700 });
  const child = spawn(exe, ["workspace", "serve", "--root", root, "--port", "0"], { stdio: "ignore" });
  const recordPath = path.join(root, "home", ".tavo", "workspace-runtime", "serve-v2.json");
  for (let i = 0; i < 200 && !existsSync(recordPath); i++) await new Promise((r) => setTimeout(r, 25));
  const record = JSON.parse(readFileSync(recordPath, "utf8"));
  const started = {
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
  };
  running.push(started);
  return started;
}

function frames(started: RunningEngine): Array<Record<string, unknown>> {
  const log = path.join(started.dir, "fake-engine-frames.jsonl");
  if (!existsSync(log)) return [];
  return readFileSync(log, "utf8").trim().split("\n").map((line) => JSON.parse(line).message);
}

afterEach(() => {
  for (const started of running.splice(0)) {
    started.child.kill("SIGKILL");
    rmSync(started.dir, { recursive: true, force: true });
  }
});

describe.skipIf(!engine)("client against the fake engine", () => {
  it("completes the handshake and a method round trip", async () => {
    const started = await startEngine({ methods: { "workspace.list": { result: { workspaces: [] } } } });
    const client = new WorkspaceCoreClient(started.connection, () => {}, {
      localization: fakeLocalization("zh-Hans"),
      socketFactory: nodeSocketFactory,
    });
    await client.initialize(started.connection.token as string);
    expect(client.supportsCapability("workspace.message-timing.v1")).toBe(true);
    await expect(client.request("workspace.list")).resolves.toEqual({ workspaces: [] });
    const sent = frames(started);
    expect(sent[0]).toMatchObject({ jsonrpc: "2.0", method: "initialize", params: { token: started.connection.token } });
    expect(sent.at(-1)).toMatchObject({ method: "workspace.list", params: { clientLocale: { tag: "zh-Hans", fallback: ["en"] } } });
    client.close();
  });

  it("routes a pushed change notice", async () => {
    const started = await startEngine({ notifyAfterOpen: [{ method: "workspace.changed", delayMs: 300 }] });
    const client = new WorkspaceCoreClient(started.connection, () => {}, {
      localization: fakeLocalization(),
      socketFactory: nodeSocketFactory,
    });
    const changed = new Promise((resolve) => client.setChangedListener(resolve));
    await client.initialize(started.connection.token as string);
    await expect(changed).resolves.toBeTruthy();
    client.close();
  });

  it("is refused with a wrong token", async () => {
    const started = await startEngine();
    let disconnected = false;
    const client = new WorkspaceCoreClient(started.connection, () => (disconnected = true), {
      localization: fakeLocalization(),
      socketFactory: nodeSocketFactory,
    });
    await expect(client.initialize("0".repeat(64))).rejects.toBeInstanceOf(Error);
    await new Promise((r) => setTimeout(r, 200));
    expect(disconnected).toBe(true);
    client.close();
  });
});
