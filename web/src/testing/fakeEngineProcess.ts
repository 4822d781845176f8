// The native fake engine for tests that run over real loopback, through the
// same launcher as the browser tests. The executable is named by
// TAVO_FAKE_ENGINE_EXE when the native build is there.
import type { ChildProcess } from "node:child_process";
import { rmSync } from "node:fs";
import path from "node:path";
import WebSocket from "ws";
import { engineHome } from "../../e2e/support/fakeEngine";
import type { RpcSocket, RpcSocketFactory } from "../rpc/socket";

export { fakeEngineExe } from "../../e2e/support/fakeEngine";

export const nodeSocketFactory: RpcSocketFactory = (url) => new WebSocket(url) as unknown as RpcSocket;

export interface RunningEngine {
  readonly child: ChildProcess;
  readonly dir: string;
  readonly connection: Record<string, unknown>;
  stop(): void;
  // Every JSON-RPC message the engine received, with the socket it came on.
  frames(): Array<{ socket: number; message: Record<string, unknown> }>;
}

// One engine on a home of its own, started by the launcher the browser tests use.
export async function startFakeEngine(scenario: object = {}): Promise<RunningEngine> {
  const home = engineHome(scenario);
  const run = await home.start().catch(async (error: unknown) => {
    await home.remove();
    throw error;
  });
  const dir = path.dirname(home.root);
  return {
    child: run.child,
    dir,
    connection: { ...run.connection },
    stop() {
      run.child.kill("SIGKILL");
      rmSync(dir, { recursive: true, force: true });
    },
    frames: () => home.frames().flatMap(({ socket, message }) => (message ? [{ socket, message }] : [])),
  };
}

export async function eventually(check: () => boolean, timeoutMs = 5000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > deadline) throw new Error("condition not reached in time");
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
