// The stand-in engine's coding sessions through the real client: paging,
// durable command ids, the terminal's input order and handoff, and the
// coding link's revisions.
import { afterEach, describe, expect, it } from "vitest";
import { legacyEngineHome, type LegacyEngineHome } from "../../../e2e/support/legacyEngine";
import { fakeEngineExe, nodeSocketFactory } from "../../testing/fakeEngineProcess";
import { EngineClient } from "./client";
import type { EngineEvent } from "./events";
import { MemoryStorage } from "./testing/memoryStorage";

const homes: LegacyEngineHome[] = [];
const clients: EngineClient[] = [];

afterEach(async () => {
  for (const client of clients.splice(0)) client.close();
  await Promise.all(homes.splice(0).map((home) => home.remove()));
});

async function connect(external: object = {}): Promise<{ client: EngineClient; events: EngineEvent[] }> {
  const home = legacyEngineHome({ legacy: { external } });
  homes.push(home);
  const started = await home.start();
  const client = new EngineClient({ storage: new MemoryStorage(), socketFactory: nodeSocketFactory });
  clients.push(client);
  const events: EngineEvent[] = [];
  client.onServerEvent((event) => events.push(event));
  await client.connect(started.record.host as string, started.record.port as number);
  await client.initialize(started.record.token as string);
  return { client, events };
}

async function until<T>(read: () => T | undefined): Promise<T> {
  for (let i = 0; i < 200; i += 1) {
    const value = read();
    if (value !== undefined) return value;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  throw new Error("condition not met");
}

type Page = { sessions: Array<{ id: string }>; page: { nextCursor: string | null } };
const decoded = (events: EngineEvent[]) =>
  events.filter((event) => event.method === "external.event.terminal.frame").map((event) => Buffer.from(event.bytes as string, "base64").toString());

describe.skipIf(!fakeEngineExe)("the stand-in engine's coding sessions", () => {
  it("pages a source's sessions and searches them", async () => {
    const { client } = await connect({ extraSessions: 150 });
    const first = (await client.listExternalSessions({ sourceId: "codex" })) as Page;
    expect(first.sessions).toHaveLength(100);
    const second = (await client.listExternalSessions({ sourceId: "codex", cursor: first.page.nextCursor! })) as Page;
    expect(second.sessions).toHaveLength(53);
    expect(second.page.nextCursor).toBeNull();
    const found = (await client.listExternalSessions({ sourceId: "runtime", search: "SERVER" })) as Page;
    expect(found.sessions.map((session) => session.id)).toEqual(["rt-api"]);
  });

  it("answers a repeated command id with its first outcome and runs the turn once", async () => {
    const { client, events } = await connect();
    await client.resumeExternalSession("cx-login");
    const commandId = "6f1e1d52-6f0c-4f55-9a3a-0a4f6f1f7c11";
    const first = await client.submitExternalSession("cx-login", "fix it", commandId);
    const again = await client.submitExternalSession("cx-login", "fix it", commandId);
    expect(again).toEqual(first);
    await until(() => events.find((event) => event.method === "external.event.turn_end"));
    expect(events.filter((event) => event.method === "external.event.turn_start")).toHaveLength(1);
    expect(events.some((event) => event.method === "external.event.command_committed" && event.commandId === commandId)).toBe(true);
    await expect(client.submitExternalSession("cl-notes", "hello")).rejects.toThrow("resume the session");
  });

  it("raises the session's own approval and a question that one reply closes", async () => {
    const { client, events } = await connect();
    await client.submitExternalSession("rt-api", "approve the install");
    const approval = await until(() => events.find((event) => event.method === "external.approval.request"));
    await client.approvalReply(approval.approvalId as string, true, false);
    await client.interruptExternalSession("rt-api");
    await until(() => events.find((event) => event.method === "external.event.turn_end"));
    await client.submitExternalSession("rt-api", "ask a question");
    const question = await until(() => events.find((event) => event.method === "external.question.request"));
    const reply = { questionId: question.questionId as string, sessionId: "rt-api", turnId: question.turnId as string, answers: { q1: ["SQLite"] } };
    await client.replyExternalQuestion({ ...reply, commandId: "7c0e1a52-1f0c-4f55-9a3a-0a4f6f1f7c01" });
    await expect(client.replyExternalQuestion({ ...reply, commandId: "7c0e1a52-1f0c-4f55-9a3a-0a4f6f1f7c02" })).rejects.toThrow("No such request");
    const resolved = await until(() => events.find((event) => event.method === "external.question.resolved"));
    expect(resolved.outcome).toBe("answered");
  });

  it("echoes input in order, refuses a second controller and confirms a handoff through the last input", async () => {
    const { client, events } = await connect({ terminal: { handoffAfterMs: 300 } });
    const stream = (await client.attachTerminal("rt-api", { mode: "control", takeover: false, cols: 80, rows: 24 })) as { streamId: string };
    await expect(client.attachTerminal("rt-api", { mode: "control", takeover: false, cols: 80, rows: 24 })).rejects.toThrow("another window");
    await Promise.all([client.terminalRawInput(stream.streamId, "l"), client.terminalRawInput(stream.streamId, "s\r")]);
    await until(() => (decoded(events).join("").includes("ls\r\n") ? true : undefined));
    await expect(client.call("external.sessions.terminal.raw-input", { streamId: stream.streamId, text: "x", inputSeq: 1 })).rejects.toThrow("out of order");
    const handoff = await until(() => events.find((event) => event.method === "external.event.terminal.handoff_requested"));
    await client.readyTerminalHandoff(stream.streamId, handoff.handoffId as string);
    const closed = await until(() => events.find((event) => event.method === "external.event.terminal.closed"));
    expect(closed.reason).toBe("control_transferred");
  });

  it("refuses a coding link change on a stale revision and announces each change", async () => {
    const { client, events } = await connect();
    const conversation = ((await client.listSessions()) as { sessions: Array<{ id: string }> }).sessions[0]!.id;
    const linked = (await client.setConversationCodingLink(conversation, "cx-billing", null)) as { link: { revision: number; title: string } };
    expect(linked.link.title).toBe("Refactor the billing module");
    await expect(client.setConversationCodingLink(conversation, null, null)).rejects.toThrow("changed");
    await expect(client.setConversationCodingLink(conversation, "cx-helper", linked.link.revision)).rejects.toThrow("cannot be linked");
    expect(await client.setConversationCodingLink(conversation, null, linked.link.revision)).toEqual({ link: null });
    await until(() => (events.filter((event) => event.method === "event.session_changed" && event.change === "coding_link_changed").length === 2 ? true : undefined));
  });
});
