// The stand-in engine's organization desk through the real client: the
// listings, the workflow it enforces and the claim lease.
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

async function connect(desk: object = {}, extra: object = {}): Promise<EngineClient> {
  const home = legacyEngineHome({ legacy: { organization: true, desk, ...extra } });
  homes.push(home);
  const started = await home.start();
  const client = new EngineClient({ storage: new MemoryStorage(), socketFactory: nodeSocketFactory });
  clients.push(client);
  await client.connect(started.record.host as string, started.record.port as number);
  await client.initialize(started.record.token as string);
  return client;
}

type Task = Record<string, unknown> & { id: string; state: string };
const P = "northwind";

async function tasks(client: EngineClient, state?: string): Promise<Task[]> {
  return ((await client.deskSnapshot(P, state)) as { tasks: Task[] }).tasks;
}
const byTitle = async (client: EngineClient, title: string) => (await tasks(client)).find((task) => task.title === title)!;
const taskOf = (details: unknown) => (details as { task: Task }).task;

describe.skipIf(!fakeEngineExe)("the stand-in engine's organization desk", () => {
  it("lists the configured and the unbound desk beside the organizations", async () => {
    const client = await connect({ unbound: true, legacyUnbound: true }, { switchLocked: true });
    const desk = (await client.listDeskConnections()) as { connections: Array<Record<string, unknown>>; legacyUnbound: boolean };
    expect(desk.connections.map((entry) => [entry.profileId, entry.configured, entry.needsRebind])).toEqual([
      ["northwind", true, false],
      ["harbor", false, true],
    ]);
    expect(desk.legacyUnbound).toBe(true);
    const organizations = (await client.listOrganizationConnections("/home/x/.tavo/workspace")) as { connections: Array<{ id: string }>; switchLocked: boolean };
    expect(organizations.connections.map((entry) => entry.id)).toEqual(["northwind", "harbor"]);
    expect(organizations.switchLocked).toBe(true);
    await expect(client.deskSnapshot("harbor")).rejects.toThrow("has not provided a Desk");
  });

  it("filters the snapshot by state and names the actor", async () => {
    const client = await connect({ role: "member" });
    const snapshot = (await client.deskSnapshot(P)) as { me: { role: string }; tasks: Task[]; agents: unknown[]; circles: unknown[] };
    expect(snapshot.me.role).toBe("member");
    expect(new Set(snapshot.tasks.map((task) => task.state)).size).toBe(9);
    expect((await tasks(client, "review")).map((task) => task.state)).toEqual(["review"]);
    await expect(client.deskSnapshot(P, "archived")).rejects.toThrow("Unknown state");
  });

  it.each([
    ["an open task to done", "Refresh the onboarding checklist", { state: "done" }, "cannot move from open to done"],
    ["a move of an expired claim", "Draft the quarterly access review", { state: "blocked", note: "stuck" }, "expired"],
    ["a reviewed problem straight to done", "Calendar sync drops recurring events", { state: "done" }, "verified before"],
    ["waiting for verification without steps", "Export totals differ by one cent", { state: "waiting_verification", releaseVersion: "2.5" }, "verification steps"],
  ])("refuses %s", async (_name, title, change, message) => {
    const client = await connect();
    const task = await byTitle(client, title);
    await expect(client.transitionDeskTask(P, task.id, change)).rejects.toThrow(message);
  });

  it("claims with a fenced lease that expires, approves high-risk work first, and moves with the fence", async () => {
    const client = await connect({ claimLeaseSeconds: 1 });
    const risky = await byTitle(client, "Rotate the billing export credentials");
    await expect(client.claimDeskTask(P, risky.id)).rejects.toThrow("approve");
    expect(taskOf(await client.ackDeskTask(P, risky.id)).ackedBy).toBe("actor-avery");
    const claimed = taskOf(await client.claimDeskTask(P, risky.id));
    expect(claimed).toMatchObject({ state: "claimed", claimedBy: "actor-avery" });
    expect(claimed.claimExpiresAt as number).toBeGreaterThan(Date.now());
    await expect(client.transitionDeskTask(P, risky.id, { state: "review", claimFence: 1 })).rejects.toThrow("claim changed");
    const moved = (await client.transitionDeskTask(P, risky.id, { state: "blocked", note: "Waiting on finance", claimFence: claimed.claimFence })) as { events: Array<{ detail: string }> };
    expect(taskOf(moved).state).toBe("blocked");
    expect(moved.events.at(-1)?.detail).toBe("claimed → blocked: Waiting on finance");

    const other = await byTitle(client, "Refresh the onboarding checklist");
    const lease = taskOf(await client.claimDeskTask(P, other.id));
    await expect(client.claimDeskTask(P, other.id)).rejects.toThrow("not open");
    await new Promise((resolve) => setTimeout(resolve, (lease.claimExpiresAt as number) - Date.now() + 20));
    await expect(client.transitionDeskTask(P, other.id, { state: "review", claimFence: lease.claimFence })).rejects.toThrow("expired");
    expect(taskOf(await client.claimDeskTask(P, other.id)).claimFence).not.toBe(lease.claimFence);
  });

  it("creates a task with the title trimmed, comments on it and cancels it with a reason", async () => {
    const client = await connect({ role: "member" });
    const created = taskOf(await client.createDeskTask(P, { kind: "dispatch", title: "  Check the backups ", body: " keep\n", risk: "low", priority: "high", severity: "major" }));
    expect(created).toMatchObject({ title: "Check the backups", body: " keep\n", state: "open", createdBy: "actor-avery" });
    const commented = (await client.commentDeskTask(P, created.id, "On it")) as { comments: Array<{ body: string }> };
    expect(commented.comments.map((comment) => comment.body)).toEqual(["On it"]);
    await expect(client.cancelDeskTask(P, created.id, "")).rejects.toThrow("note is required");
    expect(taskOf(await client.cancelDeskTask(P, created.id, "Duplicate")).state).toBe("cancelled");
    await expect(client.transitionDeskTask(P, created.id, { state: "open" })).rejects.toThrow("owner");
  });

  it("withholds a change method as an older engine would", async () => {
    const client = await connect({}, { capabilities: { methods: { withhold: ["desk.task.claim"] } } });
    expect([client.supports("desk.task.claim"), client.supports("desk.task.ack")]).toEqual([false, true]);
    await expect(client.claimDeskTask(P, "T-101")).resolves.toBeNull();
  });
});
