// The client against the real fake engine's `tavo serve` over loopback. Runs
// when the native build is there (scripts/test.sh names the executable).
import { existsSync } from "node:fs";
import path from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { legacyEngineHome, type LegacyEngineHome } from "../../../e2e/support/legacyEngine";
import { eventually, fakeEngineExe, nodeSocketFactory } from "../../testing/fakeEngineProcess";
import { EngineClient } from "./client";
import type { EngineEvent } from "./events";
import { initializeFrameText } from "./testing/handshakeFrame";
import { MemoryStorage } from "./testing/memoryStorage";

const homes: LegacyEngineHome[] = [];
const clients: EngineClient[] = [];

afterEach(async () => {
  for (const client of clients.splice(0)) client.close();
  await Promise.all(homes.splice(0).map((home) => home.remove()));
});

function home(scenario: object = {}): LegacyEngineHome {
  const created = legacyEngineHome(scenario);
  homes.push(created);
  return created;
}

interface Connected {
  readonly client: EngineClient;
  readonly delivered: EngineEvent[];
  readonly recovery: Awaited<ReturnType<EngineClient["initialize"]>>["eventRecovery"];
}

async function connect(started: { record: Record<string, unknown> }, storage: MemoryStorage, token?: string): Promise<Connected> {
  const client = new EngineClient({ storage, socketFactory: nodeSocketFactory });
  clients.push(client);
  const delivered: EngineEvent[] = [];
  client.onEvent = (event) => delivered.push(event);
  await client.connect(started.record.host as string, started.record.port as number);
  const result = await client.initialize(token ?? (started.record.token as string));
  return { client, delivered, recovery: result.eventRecovery };
}

const sequenceOf = (event: EngineEvent) => (event.deliveryCursor as { sequence: number }).sequence;

describe.skipIf(!fakeEngineExe)("the client against the fake engine", () => {
  it("sends the handshake as the exact first frame and reads the engine's lists", async () => {
    const engineHome = home();
    const started = await engineHome.start();
    const { client, recovery } = await connect(started, new MemoryStorage());
    const first = engineHome.frames()[0]!;
    expect(first.text).toBe(initializeFrameText(started.record.token as string));
    expect(client.supports("events.replay")).toBe(true);
    expect(recovery).toMatchObject({ snapshotRequired: false, replayed: 0 });
  });

  it("refuses a wrong token", async () => {
    const started = await home().start();
    await expect(connect(started, new MemoryStorage(), "wrong")).rejects.toBeInstanceOf(Error);
    await eventually(() => clients.every((client) => !client.connected));
  });

  it("continues the stream across an engine restart through replay, each event once and in order", async () => {
    // Each start sends ten events at once; the first engine keeps 6 to 10 back,
    // so only a replay can deliver them.
    const scenario = { legacy: { stream: { burst: { count: 10, perSecond: 100_000, afterMs: 0 }, skipSequences: [6, 7, 8, 9, 10] } } };
    const engineHome = home(scenario);
    const storage = new MemoryStorage();
    const firstRun = await engineHome.start();
    const first = await connect(firstRun, storage);
    await eventually(() => first.delivered.length === 5);
    first.client.close();
    await engineHome.terminate(firstRun.pid);

    const second = await connect(await engineHome.start(), storage);
    // The second burst may already have begun while the replay ran.
    expect(second.recovery).toMatchObject({ streamId: first.recovery!.streamId, snapshotRequired: false });
    expect(second.recovery!.replayed).toBeGreaterThanOrEqual(5);
    await eventually(() => second.delivered.length === 15);
    expect([...first.delivered, ...second.delivered].map(sequenceOf)).toEqual(Array.from({ length: 20 }, (_, i) => i + 1));
    const replays = engineHome.frames().filter((frame) => frame.message?.method === "events.replay");
    expect(replays[0]?.message?.params).toEqual({ streamId: first.recovery!.streamId, after: 5, limit: 1000 });
  });

  it("reports a changed stream id and applies the snapshot it requires", async () => {
    const engineHome = home({ legacy: { stream: { burst: { count: 3, perSecond: 100_000, afterMs: 0 } } } });
    const storage = new MemoryStorage();
    const firstRun = await engineHome.start();
    const before = await connect(firstRun, storage);
    await eventually(() => before.delivered.length === 3);
    before.client.close();
    await engineHome.terminate(firstRun.pid);
    engineHome.writeScenario({ legacy: { stream: { newStreamAtStart: true } } });

    const after = await connect(await engineHome.start(), storage);
    expect(after.recovery).toMatchObject({ snapshotRequired: true, resetReason: "stream_changed" });
    expect(after.recovery!.streamId).not.toBe(before.recovery!.streamId);
    const applied: unknown[] = [];
    await after.client.synchronizeEventSnapshot([], (reply) => void applied.push(reply.streamId));
    expect(applied).toEqual([after.recovery!.streamId]);
  });

  it("shuts the engine down: the socket closes and the record goes", async () => {
    const engineHome = home();
    const started = await engineHome.start();
    const { client } = await connect(started, new MemoryStorage());
    await expect(client.shutdownServer()).resolves.toEqual({ accepted: true });
    expect(client.connected).toBe(false);
    await eventually(() => !existsSync(path.join(engineHome.home, ".tavo", "serve.json")));
  });
});
