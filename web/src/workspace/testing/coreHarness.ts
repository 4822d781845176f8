import { vi } from "vitest";
import { CLOCK_METHOD, WorkspaceCoreClient } from "../core/client";
import { fakeLocalization } from "./fakeLocalization";
import { scriptedSockets, type ScriptedSocket } from "../../testing/scriptedSocket";

export const TOKEN = "0123456789abcdef".repeat(4);

export const PRODUCTION_CONNECTION = Object.freeze({
  port: 41234,
  token: TOKEN,
  instanceId: "3f2b8c1e-9d4a-4b7e-8f10-2a3b4c5d6e7f",
  root: "/home/user/.tavo/workspaces-v1",
  syntheticOnly: false,
  executionMode: "workspace",
});

export const PRODUCTION_RESULT = Object.freeze({ syntheticOnly: false, executionMode: "workspace" });

// A client on a scripted socket, with a page clock the test moves by hand.
export function coreHarness(connection: unknown = PRODUCTION_CONNECTION) {
  const { sockets, factory } = scriptedSockets();
  const localization = fakeLocalization();
  const page = { now: 1000 };
  const onDisconnect = vi.fn();
  const client = new WorkspaceCoreClient(connection, onDisconnect, {
    localization,
    socketFactory: factory,
    now: () => page.now,
  });
  const socket = sockets[0] as ScriptedSocket;
  return { client, socket, sockets, localization, page, onDisconnect };
}

export type CoreHarness = ReturnType<typeof coreHarness>;

export interface CoreScript {
  readonly capabilities: readonly string[];
  readonly result?: Record<string, unknown>;
  // Page milliseconds that pass while the clock request travels.
  readonly clockRoundTripMs?: number;
  readonly hostAtMs?: unknown;
}

// Plays a Core that answers the handshake and the clock, and leaves every
// later request to the test.
export function answerHandshake(harness: CoreHarness, script: CoreScript): void {
  harness.socket.answer = (request, socket) => {
    if (request.method === "initialize") {
      const result = { capabilities: script.capabilities, ...PRODUCTION_RESULT, ...script.result };
      queueMicrotask(() => socket.reply(request.id, result));
    } else if (request.method === CLOCK_METHOD) {
      harness.page.now += script.clockRoundTripMs ?? 40;
      queueMicrotask(() => socket.reply(request.id, { hostAtMs: script.hostAtMs ?? 500_000 }));
    }
  };
}

export async function connected(script: CoreScript, connection?: unknown): Promise<CoreHarness> {
  const harness = coreHarness(connection);
  answerHandshake(harness, script);
  harness.socket.open();
  await harness.client.initialize(TOKEN);
  harness.socket.answer = null;
  return harness;
}

// Lets a test look at a promise without awaiting it.
export function track<T>(promise: Promise<T>) {
  const state: { settled: boolean; value?: T; error?: unknown } = { settled: false };
  promise.then(
    (value) => Object.assign(state, { settled: true, value }),
    (error: unknown) => Object.assign(state, { settled: true, error }),
  );
  return state;
}

export async function flush(): Promise<void> {
  for (let i = 0; i < 5; i += 1) await Promise.resolve();
}
