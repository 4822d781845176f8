// A lifecycle wired to stand-ins: desktop services answered from a table and
// engine clients whose sockets open at once and whose requests a test scripts.

import { vi } from "vitest";
import { EngineClient } from "../../../engine";
import { MemoryStorage } from "../../../engine/testing/memoryStorage";
import { ScriptedSocket, type SentRequest } from "../../../../testing/scriptedSocket";
import { LegacyLifecycle } from "../LegacyLifecycle";
import type { LifecycleServices } from "../lifecycleServices";

export type Answer = { result: unknown } | { error: { code: number; message: string } };
export type MethodScript = (params: Record<string, unknown>) => Answer;

export const CLI_STATUS = {
  path: "/home/tavo/.tavo/bin/tavo",
  bundledVersion: "1.2.0",
  available: true,
  installed: true,
  current: true,
  managed: true,
  blocked: false,
};

export const STORAGE_STATUS = {
  supported: false,
  directory: "",
  managedEntries: 0,
  managedBytes: 0,
  protectedEntries: 0,
  removedEntries: 0,
  reclaimedBytes: 0,
  failedEntries: 0,
  scanComplete: true,
};

export const record = (pid: number) => JSON.stringify({ host: "127.0.0.1", port: 8790, token: "tok", pid });

export class FakeEngine {
  readonly sockets: ScriptedSocket[] = [];
  methods: Record<string, MethodScript> = {};
  version = "1.2.0";
  served: string[] = ["initialize", "session.list", "events.snapshot", "server.shutdown", "session.interrupt"];
  eventStream: unknown = { streamId: "s", currentSequence: 0, earliestSequence: 1 };
  extra: Record<string, unknown> = {};

  createClient = (): EngineClient =>
    new EngineClient({
      storage: null,
      socketFactory: (url) => {
        const socket = new ScriptedSocket(url);
        socket.answer = (request) => this.answer(socket, request);
        this.sockets.push(socket);
        queueMicrotask(() => socket.open());
        return socket;
      },
    });

  sent(method?: string): SentRequest[] {
    return this.sockets.flatMap((socket) => socket.sentText.map((text) => JSON.parse(text) as SentRequest)).filter((frame) => !method || frame.method === method);
  }

  notify(method: string, params: Record<string, unknown>): void {
    this.sockets.at(-1)!.receive(JSON.stringify({ jsonrpc: "2.0", method, params }));
  }

  private answer(socket: ScriptedSocket, request: SentRequest): void {
    const script: MethodScript | undefined =
      request.method === "initialize"
        ? () => ({
            result: {
              capabilities: { methods: this.served, events: [], features: [] },
              ...(this.eventStream === null ? {} : { eventStream: this.eventStream }),
              version: this.version,
              provider: "openai",
              model: "gpt-5",
              cwd: "/home/tavo",
              ...this.extra,
            },
          })
        : (this.methods[request.method] ?? DEFAULT_METHODS[request.method]);
    queueMicrotask(() => {
      const answer = script ? script(request.params) : { error: { code: -32601, message: "Method not found" } };
      if (socket.readyState === 1) socket.receive(JSON.stringify({ jsonrpc: "2.0", id: request.id, ...answer }));
    });
  }
}

const DEFAULT_METHODS: Record<string, MethodScript> = {
  "session.list": () => ({ result: { sessions: [{ id: "s1", title: "One", spaceId: "personal", cwd: "/home/tavo" }] } }),
  "events.snapshot": () => ({ result: { streamId: "s", throughSequence: 0, taskStates: [], approvals: [] } }),
  "session.interrupt": () => ({ result: {} }),
};

export function fakeServices(engine: FakeEngine, overrides: Partial<LifecycleServices> = {}): LifecycleServices {
  return {
    getHome: vi.fn(async () => "/home/tavo"),
    appVersion: vi.fn(async () => "1.2.1"),
    notificationsGranted: vi.fn(async () => true),
    requestNotifications: vi.fn(async () => "granted"),
    inspectUpdateStorage: vi.fn(async () => STORAGE_STATUS),
    cleanUpdateStorage: vi.fn(async () => STORAGE_STATUS),
    synchronizeCli: vi.fn(async () => CLI_STATUS),
    inspectCli: vi.fn(async () => CLI_STATUS),
    installCli: vi.fn(async () => CLI_STATUS),
    inspectTerminal: vi.fn(async () => ({ path: null, version: null, usesManagedCli: false, pathSource: "loginShell" as const })),
    checkUpdate: vi.fn(async () => null),
    takeRestartMarker: vi.fn(async () => false),
    restartAfterUpdate: vi.fn(async () => {}),
    readDiscovery: vi.fn(async () => null),
    startServe: vi.fn(async () => 4242),
    readServeLog: vi.fn(async () => ""),
    terminateServe: vi.fn(async () => {}),
    createClient: engine.createClient,
    storage: new MemoryStorage(),
    now: () => Date.now(),
    sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
    ...overrides,
  };
}

export function fakeLifecycle(overrides: Partial<LifecycleServices> = {}, engine = new FakeEngine()) {
  const services = fakeServices(engine, overrides);
  const lifecycle = new LegacyLifecycle(services);
  return { lifecycle, services, engine };
}
