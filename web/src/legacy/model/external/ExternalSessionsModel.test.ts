import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EngineEvent } from "../../engine/events";
import { ExternalCommandRetryStore } from "../../engine/externalCommandRetryStore";
import { DURABLE_COMMANDS, ExternalSessionsModel, LAUNCH_OPTIONS, LIST_DELAY_MS, RUNTIME_REMOVE, type ExternalClient } from "./ExternalSessionsModel";

const SOURCES = [
  { id: "codex", label: "Codex", state: "ready", capabilities: { steer: true } },
  { id: "runtime", label: "Tavo Live", state: "ready", capabilities: { steer: true, remove: true, terminalView: true } },
];
const summary = (id: string, sourceId = "runtime") => ({ id, sourceId, title: `Title ${id}`, state: "idle", updatedAt: "2026-12-01" });
const transcript = (id: string, readOnly = false, sourceId = "runtime") => ({ session: summary(id, sourceId), messages: [], readOnly });

type Call = unknown[];
// Loosely typed so a test can script any answer or failure.
const answering = (impl: (...args: Call) => unknown) => vi.fn(async (...args: Call): Promise<unknown> => impl(...args));

function fakeClient(methods: string[] = [], features: string[] = [DURABLE_COMMANDS, RUNTIME_REMOVE, LAUNCH_OPTIONS]) {
  const served = new Set(["external.sessions.list", "external.sessions.read", "external.sessions.resume", "external.sessions.submit",
    "external.sessions.steer", "external.sessions.interrupt", "external.sessions.remove", "external.sessions.create", ...methods]);
  let listener: ((event: EngineEvent) => void) | null = null;
  const client = {
    connected: true,
    supports: (method: string) => served.has(method),
    supportsFeature: (name: string) => features.includes(name),
    onServerEvent: (next: (event: EngineEvent) => void) => ((listener = next), () => (listener = null)),
    listExternalSessions: answering((query) => ({ sources: SOURCES, sessions: [summary(`${(query as { sourceId: string }).sourceId}-1`, (query as { sourceId: string }).sourceId)], page: { nextCursor: null } })),
    readExternalSession: answering((id) => transcript(id as string)),
    resumeExternalSession: answering((id) => transcript(id as string)),
    submitExternalSession: answering((id) => ({ sessionId: id })),
    steerExternalSession: answering(() => ({})),
    interruptExternalSession: answering(() => ({})),
    removeExternalSession: answering(() => ({})),
    approvalReply: answering(() => ({})),
    createExternalSession: answering((launch) => ({ ...transcript("rt-new"), session: { ...summary("rt-new"), agentKind: (launch as { agentKind: string }).agentKind } })),
  };
  return { client, served, emit: (event: EngineEvent) => listener?.(event) };
}

function setup(options: { personal?: boolean; confirm?: boolean; methods?: string[]; folder?: string | null } = {}) {
  const fake = fakeClient(options.methods);
  let ids = 0;
  const retries = new ExternalCommandRetryStore({ storage: null, uuid: () => `00000000-0000-4000-8000-${String(++ids).padStart(12, "0")}` });
  const confirm = vi.fn((_question: string) => options.confirm ?? true);
  const model = new ExternalSessionsModel({
    active: () => true,
    personal: () => options.personal ?? true,
    text: (key) => key,
    confirm,
    retries,
    pickWorkspace: async () => (options.folder === undefined ? "/srv/api" : options.folder),
    now: () => 1000,
  });
  model.attach(fake.client as unknown as ExternalClient);
  return { model, confirm, ...fake };
}

async function listed(model: ExternalSessionsModel) {
  model.relist();
  await vi.advanceTimersByTimeAsync(LIST_DELAY_MS);
}

async function selectWritable(model: ExternalSessionsModel, id = "runtime-1") {
  await listed(model);
  model.select(id);
  await vi.waitFor(() => expect(model.getSnapshot().transcript?.session.id).toBe(id));
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("listing coding sessions", () => {
  it("sends nothing in a company Space and empties what was listed", async () => {
    const { model, client } = setup({ personal: false });
    await listed(model);
    expect(client.listExternalSessions).not.toHaveBeenCalled();
    expect(model.getSnapshot()).toMatchObject({ sessions: [], sources: null, listLoading: false });
  });

  it("switches from the managed terminal to Codex once when the engine cannot start sessions", async () => {
    const { model, client, served } = setup();
    served.delete("external.sessions.create");
    await listed(model);
    expect(model.getSnapshot().sourceId).toBe("codex");
    expect(client.listExternalSessions.mock.calls.map(([query]) => (query as { sourceId: string }).sourceId)).toEqual(["codex"]);
  });

  it("asks once, 180 ms after the last change of the search", async () => {
    const { model, client } = setup();
    for (const text of ["a", "ap", " api "]) {
      model.setSearch(text);
      await vi.advanceTimersByTimeAsync(100);
    }
    expect(client.listExternalSessions).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(80);
    expect(client.listExternalSessions.mock.calls).toEqual([[{ sourceId: "runtime", search: "api" }]]);
  });

  it("keeps the newest answer when an older one arrives later", async () => {
    const { model, client } = setup();
    let releaseOld: (value: unknown) => void = () => {};
    client.listExternalSessions.mockImplementationOnce(() => new Promise((resolve) => (releaseOld = resolve)));
    await listed(model);
    await listed(model);
    releaseOld({ sources: SOURCES, sessions: [summary("stale")], page: { nextCursor: null } });
    await vi.waitFor(() => expect(model.getSnapshot().listLoading).toBe(false));
    expect(model.getSnapshot().sessions.map((entry) => entry.id)).toEqual(["runtime-1"]);
  });

  it("appends only new sessions when loading more, and an old engine says so", async () => {
    const { model, client } = setup();
    client.listExternalSessions.mockResolvedValueOnce({ sources: SOURCES, sessions: [summary("a")], page: { nextCursor: "1" } });
    await listed(model);
    client.listExternalSessions.mockResolvedValueOnce({ sources: SOURCES, sessions: [summary("a"), summary("b")], page: { nextCursor: null } });
    await model.loadMore();
    expect(client.listExternalSessions).toHaveBeenLastCalledWith({ sourceId: "runtime", search: undefined, cursor: "1" });
    expect(model.getSnapshot().sessions.map((entry) => entry.id)).toEqual(["a", "b"]);
    client.listExternalSessions.mockResolvedValueOnce(null);
    await listed(model);
    expect(model.getSnapshot().listError).toBe("externalSessionsOldEngine");
  });
});

describe("commands on a coding session", () => {
  it("starts a managed session in the chosen folder and shows it first, and does nothing without a folder", async () => {
    const { model, client } = setup();
    await listed(model);
    await model.start("claude", { model: "default" });
    expect(client.createExternalSession).toHaveBeenCalledWith({ cwd: "/srv/api", agentKind: "claude", launch: { model: "default" } });
    expect(model.getSnapshot()).toMatchObject({ selectedId: "rt-new", sourceId: "runtime", creatingKind: null });
    expect(model.getSnapshot().sessions.map((entry) => entry.id)).toEqual(["rt-new", "runtime-1"]);
    const none = setup({ folder: null });
    await none.model.start("codex", {});
    expect(none.client.createExternalSession).not.toHaveBeenCalled();
  });

  it("retries a submit whose connection closed with the same command id", async () => {
    const { model, client } = setup();
    await selectWritable(model);
    client.submitExternalSession.mockRejectedValueOnce(new Error("connection closed"));
    await expect(model.submit("fix it")).rejects.toThrow("connection closed");
    await model.submit("fix it");
    const [first, second] = client.submitExternalSession.mock.calls;
    expect(first?.[2]).toBeDefined();
    expect(second?.[2]).toBe(first?.[2]);
  });

  it("gives a steer that failed with a known outcome a new id next time", async () => {
    const { model, client, emit } = setup();
    await selectWritable(model);
    emit({ method: "external.event.turn_start", sessionId: "runtime-1", turnId: "t1" });
    client.steerExternalSession.mockRejectedValueOnce(new Error("the running turn changed"));
    await expect(model.steer("also tests")).rejects.toThrow();
    await model.steer("also tests");
    const [first, second] = client.steerExternalSession.mock.calls;
    expect(first?.[2]).toBe("t1");
    expect(second?.[3]).not.toBe(first?.[3]);
  });

  it("refuses to continue a read-only transcript with the resume hint and sends nothing", async () => {
    const { model, client } = setup();
    client.readExternalSession.mockResolvedValueOnce(transcript("runtime-1", true));
    await selectWritable(model);
    await expect(model.submit("hello")).rejects.toThrow("externalSessionsResumeFirstBody");
    expect(client.submitExternalSession).not.toHaveBeenCalled();
  });

  it("keys an interrupt by the running turn, or by no active turn", async () => {
    const { model, client, emit } = setup();
    await selectWritable(model);
    await model.interrupt();
    emit({ method: "external.event.turn_start", sessionId: "runtime-1", turnId: "t9" });
    await model.interrupt();
    expect(client.interruptExternalSession.mock.calls.map((call) => (call as unknown[])[1])).toEqual([undefined, "t9"]);
  });

  it("asks before removing a managed session and never for another source", async () => {
    const { model, client, confirm } = setup();
    await selectWritable(model);
    await model.remove();
    expect(confirm.mock.calls[0]![0]).toBe("externalSessionsRemoveConfirm\n\n“Title runtime-1”?\n\nexternalSessionsRemoveWarning");
    expect(model.getSnapshot()).toMatchObject({ selectedId: null, sessions: [] });
    model.selectSource("codex");
    await vi.advanceTimersByTimeAsync(LIST_DELAY_MS);
    model.select("codex-1");
    await model.remove();
    expect(confirm).toHaveBeenCalledTimes(1);
    expect(client.removeExternalSession).toHaveBeenCalledTimes(1);
  });
});

describe("engine events of coding sessions", () => {
  it("builds the live activity of a turn and reads the session again at its end", async () => {
    const { model, client, emit } = setup();
    await selectWritable(model);
    await model.submit("go");
    emit({ method: "external.event.turn_start", sessionId: "runtime-1", turnId: "t1" });
    emit({ method: "external.event.text", sessionId: "runtime-1", turnId: "t1", delta: "Work" });
    emit({ method: "external.event.text", sessionId: "runtime-1", turnId: "t1", delta: "ing" });
    emit({ method: "external.event.tool", sessionId: "runtime-1", turnId: "t1", name: " shell ", preview: "npm test" });
    expect(model.getSnapshot().activity["runtime-1"]!.map((item) => [item.kind, item.text])).toEqual([
      ["user", "go"], ["text", "Working"], ["tool", "npm test"],
    ]);
    expect(model.getSnapshot().phases["runtime-1"]).toBe("turn");
    const reads = client.readExternalSession.mock.calls.length;
    emit({ method: "external.event.turn_end", sessionId: "runtime-1", requestedSessionId: "runtime-1", turnId: "t1", error: " failed " });
    expect(model.getSnapshot()).toMatchObject({ phases: {}, turnIds: {}, errors: { "runtime-1": "failed" } });
    expect(client.readExternalSession.mock.calls.length).toBe(reads + 1);
  });

  it("opens a named managed session with its terminal requested once", async () => {
    const { model } = setup();
    model.selectSource("codex");
    await vi.advanceTimersByTimeAsync(LIST_DELAY_MS);
    model.focus("rt-live");
    expect(model.getSnapshot()).toMatchObject({ sourceId: "runtime", selectedId: "rt-live" });
    expect([model.takeTerminalFocus("rt-live"), model.takeTerminalFocus("rt-live")]).toEqual([true, false]);
  });

  it("follows a turn that continued in another session", async () => {
    const { model, emit } = setup();
    await selectWritable(model);
    emit({ method: "external.event.turn_end", sessionId: "runtime-2", requestedSessionId: "runtime-1", turnId: "t1" });
    expect(model.getSnapshot().selectedId).toBe("runtime-2");
  });

  it("settles a kept command id once the engine commits it", async () => {
    const { model, client, emit } = setup();
    await selectWritable(model);
    client.submitExternalSession.mockRejectedValueOnce(new Error("not connected"));
    await expect(model.submit("x")).rejects.toThrow();
    const kept = (client.submitExternalSession.mock.calls[0] as unknown[])[2] as string;
    emit({ method: "external.event.command_committed", commandId: kept });
    await model.submit("x");
    expect((client.submitExternalSession.mock.calls[1] as unknown[])[2]).not.toBe(kept);
  });
});
