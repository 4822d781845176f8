// Scheduled work and a conversation's agent team, as the stand-in engine
// serves them to the real client.
import { afterEach, describe, expect, it } from "vitest";
import { legacyEngineHome, type LegacyEngineHome } from "../../../e2e/support/legacyEngine";
import { isObject } from "../../lib/json";
import { eventually, fakeEngineExe, nodeSocketFactory } from "../../testing/fakeEngineProcess";
import { EngineClient } from "./client";
import type { EngineEvent } from "./events";
import { MemoryStorage } from "./testing/memoryStorage";

const homes: LegacyEngineHome[] = [];
const clients: EngineClient[] = [];

afterEach(async () => {
  for (const client of clients.splice(0)) client.close();
  await Promise.all(homes.splice(0).map((home) => home.remove()));
});

async function connected(scenario: object = {}): Promise<{ client: EngineClient; events: EngineEvent[] }> {
  const engineHome = legacyEngineHome(scenario);
  homes.push(engineHome);
  const started = await engineHome.start();
  const client = new EngineClient({ storage: new MemoryStorage(), socketFactory: nodeSocketFactory });
  clients.push(client);
  const events: EngineEvent[] = [];
  client.onServerEvent((event) => events.push(event));
  await client.connect(started.record.host as string, started.record.port as number);
  await client.initialize(started.record.token as string);
  return { client, events };
}

type Row = Record<string, unknown>;
const rows = (value: unknown, key: string): Row[] => (isObject(value) && Array.isArray(value[key]) ? (value[key] as Row[]) : []);

async function firstConversation(client: EngineClient): Promise<string> {
  return rows(await client.listSessions(), "sessions")[0]!.id as string;
}

describe.skipIf(!fakeEngineExe)("the stand-in engine's schedules and agent teams", () => {
  it("lists every schedule form and runs that open and fork as conversations", async () => {
    const { client } = await connected();
    const board = await client.listAutomation();
    const jobs = rows(board, "jobs");
    const schedules = jobs.map((job) => job.scheduleSpec ?? job.schedule);
    expect(schedules).toEqual(expect.arrayContaining(["0 8 * * *", "every 2h", { everyMs: 5_400_000 }, { cron: "cron: `0 7 1 * *`" }]));
    expect(jobs.map((job) => job.lastSkipCode).filter(Boolean)).toEqual(["delivery_configuration_required", "delivery_blocked", "delivery_dead_letter"]);
    expect((board as Row).scheduler).toMatchObject({ supported: true, status: "ready" });
    const runs = rows(board, "sessions");
    expect(new Set(runs.map((run) => run.source))).toEqual(new Set(["cron"]));
    const failed = runs.find((run) => run.status === "error")!;
    expect(typeof failed.startedAt).toBe("number");

    const replay = await client.resumeSession(failed.id as string);
    expect(rows(replay, "history")[0]).toMatchObject({ role: "user" });
    const fork = (await client.forkSession(failed.id as string)) as Row;
    const listed = rows(await client.listSessions(), "sessions").find((session) => session.id === fork.sessionId);
    expect(listed).toMatchObject({ source: "interactive", cwd: failed.cwd });
    expect(rows(await client.listSessions(), "sessions").some((session) => session.id === failed.id)).toBe(false);
  });

  it.each([
    [{ scheduler: null }, undefined],
    [{ scheduler: { healthy: false, status: "offline" } }, { healthy: false, status: "offline" }],
  ])("scripts the scheduler's health (%j)", async (legacy, expected) => {
    const { client } = await connected({ legacy });
    const scheduler = (await client.listAutomation() as Row).scheduler;
    if (expected === undefined) expect(scheduler).toBeUndefined();
    else expect(scheduler).toMatchObject(expected);
  });

  it("answers null for scheduled work an engine does not serve", async () => {
    const { client } = await connected({ legacy: { capabilities: { methods: { withhold: ["automation.list"] } } } });
    await expect(client.listAutomation()).resolves.toBeNull();
  });

  it("starts, messages and stops a member, each change announced for its owner", async () => {
    const { client, events } = await connected();
    const sessionId = await firstConversation(client);
    const team = await client.listSessionAgentTeam(sessionId);
    expect(new Set(rows(team, "agents").map((agent) => agent.runtime))).toEqual(new Set(["tavo", "codex", "claude", "pi"]));

    const spawned = (await client.spawnSessionAgent({ sessionId, taskName: "writer", message: "Draft it.", workspace: "read-only" })) as Row;
    const id = (spawned.agent as Row).id as string;
    await client.messageSessionAgent({ sessionId, target: id, message: "Shorter, please.", wake: true });
    await client.interruptSessionAgent(sessionId, id);
    await eventually(() => events.filter((event) => event.method === "event.agent_state").length === 3);
    const states = events.filter((event) => event.method === "event.agent_state");
    expect(states.every((event) => event.sessionId === sessionId)).toBe(true);
    expect(states.map((event) => (event.agent as Row).pendingMessages)).toEqual([0, 1, 0]);
    expect(rows(await client.listSessionAgentTeam(sessionId), "agents").find((agent) => agent.id === id)).toMatchObject({ name: "writer", status: "interrupted" });
    await expect(client.spawnSessionAgent({ sessionId, taskName: "writer", message: "Again.", workspace: "read-only" })).rejects.toThrow();
  });

  it("keeps a room's newest 32 messages and refuses posts once it is closed", async () => {
    const { client } = await connected();
    const sessionId = await firstConversation(client);
    const created = (await client.createAgentRoom({ sessionId, name: "release", members: ["agent-researcher"] })) as Row;
    const room = (created.room as Row).id as string;
    for (let index = 1; index <= 33; index += 1) await client.postAgentRoom({ sessionId, room, message: `note ${index}`, wake: true });
    const read = ((await client.readAgentRoom(sessionId, room)) as Row).room as Row;
    const contents = (read.messages as Row[]).map((message) => message.content);
    expect(contents).toHaveLength(32);
    expect(contents[0]).toBe("note 2");
    await client.closeAgentRoom(sessionId, room);
    await expect(client.postAgentRoom({ sessionId, room, message: "late", wake: true })).rejects.toThrow();
    expect(rows(await client.listSessionAgentTeam(sessionId), "rooms").find((entry) => entry.id === room)).toMatchObject({ messageCount: 32, closedAt: expect.any(String) });
  });

  it("reports a spent budget and refuses new members", async () => {
    const { client } = await connected({ legacy: { teamBudgetExhausted: true } });
    const sessionId = await firstConversation(client);
    expect((await client.listSessionAgentTeam(sessionId)) as Row).toMatchObject({ budget: { exhausted: true } });
    await expect(client.spawnSessionAgent({ sessionId, taskName: "late", message: "Go.", workspace: "read-only" })).rejects.toThrow(/budget/);
  });
});
