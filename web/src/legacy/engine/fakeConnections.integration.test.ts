// The stand-in engine's connections through the real client: the Desk task
// bus answers a repeated request key with its first outcome and refuses
// administrator work to others, the mailbox checks its password and
// revisions, and the WeChat login walks its scripted phases.
import { afterEach, describe, expect, it } from "vitest";
import { legacyEngineHome, type LegacyEngineHome } from "../../../e2e/support/legacyEngine";
import { fakeEngineExe, nodeSocketFactory } from "../../testing/fakeEngineProcess";
import { EngineClient } from "./client";
import { MemoryStorage } from "./testing/memoryStorage";

const homes: LegacyEngineHome[] = [];
const clients: EngineClient[] = [];

afterEach(async () => {
  for (const client of clients.splice(0)) client.close();
  await Promise.all(homes.splice(0).map((home) => home.remove()));
});

async function connect(connections: object = {}): Promise<EngineClient> {
  const home = legacyEngineHome({ legacy: { organization: true, connections } });
  homes.push(home);
  const started = await home.start();
  const client = new EngineClient({ storage: new MemoryStorage(), socketFactory: nodeSocketFactory });
  clients.push(client);
  await client.connect(started.record.host as string, started.record.port as number);
  await client.initialize(started.record.token as string);
  return client;
}

const P = "northwind";
const S = "org-northwind";
const task = { projectId: "tavo", title: "Trace", targetAgentId: "agent-builder", reviewerId: "agent-checker" };

describe.skipIf(!fakeEngineExe)("the stand-in engine's connections", () => {
  it("answers a repeated request key with the first outcome", async () => {
    const client = await connect();
    const first = (await client.taskbusRequest(P, S, "tasks.create", { ...task, requestKey: "k1" })) as { task: { id: string } };
    const again = (await client.taskbusRequest(P, S, "tasks.create", { ...task, requestKey: "k1" })) as { task: { id: string } };
    const other = (await client.taskbusRequest(P, S, "tasks.create", { ...task, requestKey: "k2" })) as { task: { id: string } };
    expect(again.task.id).toBe(first.task.id);
    expect(other.task.id).not.toBe(first.task.id);
    const listed = (await client.taskbusRequest(P, S, "tasks.list", { projectId: "tavo" })) as { tasks: Array<{ title: string }> };
    expect(listed.tasks.filter((entry) => entry.title === "Trace")).toHaveLength(2);
  });

  it("refuses administrator work to a member, and every write in an offline copy", async () => {
    const member = await connect({ deskAdmin: false });
    expect(await member.taskbusRequest(P, S, "identity")).toMatchObject({ admin: false });
    await expect(member.taskbusRequest(P, S, "members.save", { memberId: "member-li", name: "Li", role: "admin", state: "active", expectedRevision: 1, requestKey: "m" })).rejects.toThrow("administrator");
    const offline = await connect({ deskOffline: true });
    expect(await offline.taskbusRequest(P, S, "directory")).toMatchObject({ offline: true });
    await expect(offline.taskbusRequest(P, S, "tasks.create", { ...task, requestKey: "o" })).rejects.toThrow("offline");
  });

  it("binds a mailbox only with the right password and the listed revision", async () => {
    const client = await connect();
    const bind = (password: string, expectedRevision: number, requestKey: string) => client.mailCommand(P, S, "bind", { mailbox: "Ops@X.com", password, expectedRevision, requestKey });
    await expect(bind("wrong", 0, "a")).rejects.toThrow("password");
    expect(await bind("app-password-1", 0, "b")).toMatchObject({ connection: { mailbox: "ops@x.com", revision: 1, paused: true } });
    await expect(bind("app-password-1", 0, "c")).rejects.toThrow("changed");
    expect(await client.mailRuntimeStatus(P, S)).toEqual({ ready: true });
  });

  it("walks a WeChat login through its phases and links the gateway", async () => {
    const client = await connect({ gatewayLogin: ["waiting", "scanned", "confirmed"] });
    const login = (await client.startGatewayLogin("weixin")) as { id: string; phase: string; qrPayload: string };
    expect(login).toMatchObject({ phase: "waiting", qrRevision: 1 });
    const phases = [];
    for (let poll = 0; poll < 3; poll += 1) phases.push(((await client.gatewayLoginStatus("weixin", login.id)) as { phase: string }).phase);
    expect(phases).toEqual(["scanned", "confirmed", "confirmed"]);
    const gateways = (await client.listGatewayStatuses()) as Array<{ platform: string; lastErrorCode?: string; configuration: string }>;
    expect(gateways.find((gateway) => gateway.platform === "weixin")).toMatchObject({ configuration: "ready" });
    expect(gateways.find((gateway) => gateway.platform === "weixin")?.lastErrorCode).toBeUndefined();
  });
});
