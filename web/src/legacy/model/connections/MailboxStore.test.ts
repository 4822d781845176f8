import { describe, expect, it, vi } from "vitest";
import { MailboxStore, OFFLINE_REFUSAL, type MailboxClient } from "./MailboxStore";

function engine(offline: boolean) {
  const bus = vi.fn(async (_profile: string, _space: string, operation: string, _input?: unknown) => {
    if (operation === "tasks.create") throw new Error("Desk is busy");
    if (operation === "projects.list") return { projects: [{ id: "tavo", name: "Tavo" }], offline };
    return { offline: false };
  });
  const client: MailboxClient = {
    supports: () => true,
    taskbusRequest: bus,
    mailConnections: vi.fn(async () => ({ connections: [] })),
    mailRuntimeStatus: vi.fn(async () => ({ ready: true })),
    mailCommand: vi.fn(async () => ({})),
  };
  return { client, bus };
}

const SPACE = { id: "org", profileId: "northwind", name: "Northwind" };
const createCalls = (bus: ReturnType<typeof engine>["bus"]) => bus.mock.calls.filter((call) => call[2] === "tasks.create");

describe("the mailbox page's writes", () => {
  it("refuses every write in an offline copy before sending it", async () => {
    const { client, bus } = engine(true);
    const store = new MailboxStore(client, SPACE);
    await store.loadAll();
    expect(await store.write("tasks.create", { title: "x" }, null)).toBe(false);
    expect(await store.mail("pause", { id: "m" }, null)).toBe(false);
    expect(await store.outboxWrite("outbox.cancel", { messageId: "m" })).toBe(false);
    expect(store.getSnapshot()).toMatchObject({ error: OFFLINE_REFUSAL, outboxError: OFFLINE_REFUSAL });
    expect(createCalls(bus)).toHaveLength(0);
    expect(client.mailCommand).not.toHaveBeenCalled();
  });

  it("retries a failed write with the same key, scoped to the Space", async () => {
    const { client, bus } = engine(false);
    const store = new MailboxStore(client, SPACE);
    await store.loadAll();
    const input = { projectId: "tavo", title: "Trace", targetAgentId: "a", reviewerId: "b" };
    await store.write("tasks.create", input, null);
    await store.write("tasks.create", input, null);
    const [first, second] = createCalls(bus);
    expect(first!.slice(0, 2)).toEqual(["northwind", "org"]);
    const keyOf = (call: typeof first) => (call![3] as { requestKey: string }).requestKey;
    expect(keyOf(second)).toBe(keyOf(first));
    expect(store.getSnapshot().error).toBe("Desk is busy");
  });
});
