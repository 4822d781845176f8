import { afterEach, describe, expect, it, vi } from "vitest";
import { CAPABILITY } from "../core/capabilities";
import { MessageKeyError, WorkspaceRpcWaitExpiredError } from "../core/errors";
import { WorkspaceRequestError } from "../core/requestError";
import { FakeCoreClient, flush } from "../testing/fakeCoreClient";
import { AG, GEN, SESSION, WS, identity, points, report, timing } from "../testing/runRecords";
import { AG_2, AG_3, GEN_2, WS_2, conversation, directory, view } from "../testing/workspaceRecords";
import { conversationKey } from "./keys";
import { OVERVIEW_CHANGED } from "./notices";
import { WorkspaceModel } from "./WorkspaceModel";

afterEach(() => {
  vi.useRealTimers();
});

function setup(options: { capabilities?: string[] } = {}) {
  const client = new FakeCoreClient();
  for (const name of options.capabilities ?? []) client.capabilities.add(name);
  client.handlers.set("workspace.list", () => directory());
  const model = new WorkspaceModel(client, { syntheticOnly: false, executionMode: "workspace" });
  return { client, model };
}

async function loaded(first: Record<string, unknown> = view(), options: { capabilities?: string[] } = {}) {
  const { client, model } = setup(options);
  client.handlers.set("workspace.select", () => first);
  await model.selectWorkspace(WS);
  client.handlers.delete("workspace.select");
  expect(model.getSnapshot().workspace).not.toBeNull();
  return { client, model };
}

const compaction = (summaryText: string) => ({
  id: "AAAAAAAA-0000-4000-8000-000000000000",
  agentId: AG,
  sessionId: SESSION,
  runId: "33333333-3333-4333-8333-333333333333",
  at: "2026-02-03T04:05:06.789Z",
  runtimeId: "codex",
  method: "codex-native",
  status: "completed",
  historyStart: 1,
  beforeTokens: 90_000,
  afterTokens: 12_000,
  summary: { goals: [summaryText], decisions: [], unfinished: [], references: [], cards: [], recent: [{ role: "user", text: "ok" }] },
  usage: { requests: 1, inputTokens: 100, outputTokens: 20, cachedInputTokens: 50 },
});

const withConversation = (change: Record<string, unknown>) => view({ conversation: conversation(change) });
const ofSession = (change: Record<string, unknown> = {}) => timing({ sessionId: SESSION, ...change });

describe("selecting and validating views", () => {
  it("loads the directory, selects a Workspace with the directory's revision and applies the view", async () => {
    const { client, model } = await loaded();
    expect(client.calls.map((call) => call.method)).toEqual(["workspace.list", "workspace.select"]);
    expect(client.calls[1]?.params).toEqual({ workspaceId: WS, expectedRevision: 3 });
    const snapshot = model.getSnapshot();
    expect(snapshot).toMatchObject({ workspaceId: WS, agentId: AG, loading: false, error: "" });
    expect(snapshot.roster.map((agent) => agent.agentId)).toEqual([AG, AG_2, AG_3]);
    expect(snapshot.directory?.revision).toBe(3);
  });

  it.each([
    ["another sandbox mode", view({ syntheticOnly: true })],
    ["another execution mode", view({ executionMode: "ouq-wkrw-nwp" })],
    ["another Workspace", view({ workspaceId: WS_2 })],
    ["an empty generation", view({ resourceGeneration: "" })],
    ["agents that are not a list", view({ agents: {} })],
    ["a history that is not a list", withConversation({ history: "hello" })],
    ["17 message timings", withConversation({ messageTimings: Array.from({ length: 17 }, () => ofSession()) })],
    ["one invalid message timing", withConversation({ messageTimings: [ofSession(), ofSession({ points: points({ T1: 5 }) })] })],
    ["a timing of another session", withConversation({ messageTimings: [ofSession({ sessionId: GEN_2 })] })],
    ["a compaction summary that gives a password", withConversation({ contextCompactions: [compaction("password=hunter2")] })],
    ["a compaction of another colleague", withConversation({ contextCompactions: [{ ...compaction("ok"), agentId: AG_2 }] })],
    ["a compaction past the history", withConversation({ contextCompactions: [{ ...compaction("ok"), historyStart: 3 }] })],
    ["two compactions with one id", withConversation({ contextCompactions: [compaction("a"), compaction("b")] })],
    ["more cached than input tokens", withConversation({ contextCompactions: [{ ...compaction("ok"), usage: { requests: 1, inputTokens: 10, outputTokens: 1, cachedInputTokens: 11 } }] })],
  ])("refuses a view with %s, whole, and shows nothing of it", async (_, answer) => {
    const { client, model } = setup();
    client.handlers.set("workspace.select", () => answer);
    await model.selectWorkspace(WS);
    expect(model.getSnapshot()).toMatchObject({ workspace: null, loading: false, error: "ws.notice.invalidView", errorTechnicalDetail: "" });
  });

  it("keeps the previous view when a refresh answers an invalid one", async () => {
    const { client, model } = await loaded();
    const before = model.getSnapshot().workspace;
    client.handlers.set("workspace.snapshot", () => view({ selectedAgentId: AG_2 }));
    await model.refresh();
    expect(model.getSnapshot().workspace).toBe(before);
    expect(model.getSnapshot().error).toBe("ws.notice.invalidView");
  });

  it("accepts masked secrets and replaces the run lists by checked copies", async () => {
    const masked = compaction("password=***");
    const { model } = await loaded(withConversation({ contextCompactions: [masked], messageTimings: [ofSession()] }));
    const checked = model.getSnapshot().workspace!.conversation;
    expect(checked.contextCompactions).toEqual([masked]);
    expect(checked.messageTimings).toEqual([ofSession()]);
  });

  it("refuses a directory in another mode and a Workspace that is not active", async () => {
    const { client, model } = setup();
    client.handlers.set("workspace.list", () => directory({ executionMode: "ouq-wkrw-nwp" }));
    await expect(model.loadDirectory()).rejects.toMatchObject({ messageKey: "ws.notice.modeMismatch" });

    client.handlers.set("workspace.list", () => directory({ workspaces: [{ workspaceId: WS, active: false, label: "Old" }] }));
    await model.selectWorkspace(WS);
    expect(model.getSnapshot()).toMatchObject({ loading: false, error: "ws.notice.workspaceUnavailable" });
    expect(client.count("workspace.select")).toBe(0);
  });

  it("shows a refusal's message key and technical detail", async () => {
    const { client, model } = setup();
    const refusal = new WorkspaceRequestError(
      { code: -32000, messageKey: "core.error.workspace_unavailable", params: {}, publicCode: "workspace_unavailable", technicalDetail: "gone" },
      "text",
    );
    client.handlers.set("workspace.select", () => {
      throw refusal;
    });
    await model.selectWorkspace(WS);
    expect(model.getSnapshot()).toMatchObject({ error: "core.error.workspace_unavailable", errorTechnicalDetail: "gone" });
  });

  it("selects a colleague with the view's generation", async () => {
    const { client, model } = await loaded();
    const selecting = model.selectAgent(AG_2);
    expect(model.getSnapshot()).toMatchObject({ agentId: AG_2, workspace: null, loading: true });
    expect(client.next("workspace.agent.select").params).toEqual({ workspaceId: WS, expectedGeneration: GEN, agentId: AG_2 });
    client.next("workspace.agent.select").resolve(view({ selectedAgentId: AG_2 }));
    await selecting;
    expect(model.getSnapshot()).toMatchObject({ agentId: AG_2, loading: false });
    await model.selectAgent("ag_00000000-0000-4000-8000-000000000000");
    expect(client.count("workspace.agent.select")).toBe(1);
  });
});

describe("stale answers", () => {
  it("ignores a select answer that arrives after another Workspace was picked", async () => {
    const { client, model } = setup();
    const first = model.selectWorkspace(WS);
    await flush();
    const late = client.next("workspace.select");
    client.handlers.set("workspace.select", () => view({ workspaceId: WS_2 }));
    await model.selectWorkspace(WS_2);
    const settled = model.getSnapshot();
    late.resolve(view());
    await first;
    expect(model.getSnapshot()).toBe(settled);
    expect(settled.workspaceId).toBe(WS_2);
  });

  it("drops the error of a stale selection", async () => {
    const { client, model } = await loaded();
    const selecting = model.selectAgent(AG_2);
    client.handlers.set("workspace.select", () => view({ workspaceId: WS_2 }));
    await model.selectWorkspace(WS_2);
    client.next("workspace.agent.select").reject(new Error("late failure"));
    await selecting;
    expect(model.getSnapshot()).toMatchObject({ workspaceId: WS_2, error: "" });
  });

  it("ignores a refresh answer that arrives after a colleague was selected", async () => {
    const { client, model } = await loaded();
    const refreshing = model.refresh();
    await flush();
    const late = client.next("workspace.snapshot");
    client.handlers.set("workspace.agent.select", () => view({ selectedAgentId: AG_2 }));
    await model.selectAgent(AG_2);
    const settled = model.getSnapshot();
    late.resolve(view({ conversation: conversation({ state: "running" }) }));
    await refreshing;
    expect(model.getSnapshot()).toBe(settled);
  });

  it("fails a Workspace request whose scope moved while it waited", async () => {
    const { client, model } = await loaded();
    const request = model.workspaceRequest("workspace.tasks", { extra: 1 });
    await flush();
    expect(client.next("workspace.tasks").params).toEqual({ extra: 1, workspaceId: WS, expectedGeneration: GEN });
    client.handlers.set("workspace.agent.select", () => view({ selectedAgentId: AG_2 }));
    await model.selectAgent(AG_2);
    client.next("workspace.tasks").resolve({ tasks: [] });
    await expect(request).rejects.toMatchObject({ messageKey: "ws.notice.scopeChanged" });
  });

  it("refuses channel requests outside the current view", async () => {
    const { model } = await loaded();
    const scoped = { workspaceId: WS, expectedGeneration: GEN };
    await expect(model.localChannelRequest("workspace.channels.list", { ...scoped, expectedGeneration: GEN_2 })).rejects.toMatchObject({
      messageKey: "ws.notice.scopeChanged",
    });
    await expect(model.localChannelRequest("workspace.session.send", scoped)).rejects.toMatchObject({ messageKey: "ws.notice.scopeChanged" });
  });
});

describe("refresh", () => {
  it("turns any number of calls during one refresh into exactly one more", async () => {
    const { client, model } = await loaded();
    const first = model.refresh();
    await flush();
    const waiters = [model.refresh(), model.refresh(), model.refresh()];
    expect(client.count("workspace.snapshot")).toBe(1);
    client.next("workspace.snapshot").resolve(view());
    await Promise.all([first, ...waiters]);
    await flush();
    expect(client.count("workspace.snapshot")).toBe(2);
    expect(client.next("workspace.snapshot").params).toEqual({ workspaceId: WS, agentId: AG });
    client.next("workspace.snapshot").resolve(view());
    await flush();
    expect(client.count("workspace.snapshot")).toBe(2);
  });

  it("keeps the view and shows the syncing notice when the wait expires", async () => {
    const { client, model } = await loaded();
    const before = model.getSnapshot().workspace;
    client.handlers.set("workspace.snapshot", () => {
      throw new WorkspaceRpcWaitExpiredError("workspace.snapshot");
    });
    await model.refresh();
    expect(model.getSnapshot()).toMatchObject({ workspace: before, syncNotice: "ws.notice.syncing", error: "" });
  });

  it("follows change notices of the current Workspace only", async () => {
    const { client, model } = await loaded();
    client.handlers.set("workspace.snapshot", () => view());
    model.workspaceChanged(WS_2, AG);
    await flush();
    expect(client.count("workspace.snapshot")).toBe(0);
    model.workspaceChanged(WS);
    await flush();
    expect(client.count("workspace.snapshot")).toBe(1);
  });

  it("drops a local history start whose boundary entry the Core edited", async () => {
    const { client, model } = await loaded();
    const key = conversationKey(model.getSnapshot().workspace);
    const history = conversation().history as unknown[];
    model.conversations.localHistoryStarts.set(key, { sessionId: SESSION, offset: 2, boundary: JSON.stringify(history[1]) });
    client.handlers.set("workspace.snapshot", () => view());
    await model.refresh();
    expect(model.getSnapshot().localHistoryStart).toBe(2);

    const edited = [history[0], { role: "assistant", text: "Edited draft." }];
    client.handlers.set("workspace.snapshot", () => withConversation({ history: edited }));
    await model.refresh();
    expect(model.getSnapshot().localHistoryStart).toBe(0);
    client.handlers.set("workspace.snapshot", () => view());
    await model.refresh();
    expect(model.getSnapshot().localHistoryStart).toBe(0);
  });

  it("keeps drafts per conversation and notices of inheritance", async () => {
    const { client, model } = await loaded(view({ inheritance: { state: "pending" } }));
    expect(model.getSnapshot().syncNotice).toBe("ws.notice.inheritancePending");
    model.setDraft("half a thought");
    client.handlers.set("workspace.agent.select", () => view({ selectedAgentId: AG_2 }));
    await model.selectAgent(AG_2);
    expect(model.getSnapshot().draft).toBe("");
    client.handlers.set("workspace.agent.select", () => view());
    await model.selectAgent(AG);
    expect(model.getSnapshot().draft).toBe("half a thought");
  });

  it("marks the runtime blocked when it is unavailable among the options", async () => {
    const { model } = await loaded(view({ runtimeOptions: [{ id: "codex", available: false }] }));
    expect(model.getSnapshot().runtimeBlocked).toBe(true);
  });
});

describe("overview", () => {
  it("reads the other colleagues, then only the changed ones", async () => {
    const { client, model } = await loaded();
    client.handlers.set("workspace.snapshot", (params) => view({ selectedAgentId: params.agentId }));
    const current = model.getSnapshot().workspace!;
    const overview = await model.readOverview(current);
    expect(overview.snapshots.map((snapshot) => snapshot.selectedAgentId)).toEqual([AG, AG_2, AG_3]);
    expect(overview.incomplete).toBe(false);
    expect(client.count("workspace.snapshot")).toBe(2);

    await model.readOverview(current, { reuseUnchanged: true });
    expect(client.count("workspace.snapshot")).toBe(2);
    model.invalidateOverview();
    await model.readOverview(current, { reuseUnchanged: true });
    expect(client.count("workspace.snapshot")).toBe(4);
  });

  it("reads at most four colleagues at a time and reports failures as incomplete", async () => {
    const many = Array.from({ length: 7 }, (_, i) => `ag_${String(i).padStart(8, "0")}-bbbb-4bbb-8bbb-bbbbbbbbbbbb`);
    const roster = [AG, ...many].map((agentId) => ({ agentId, kind: "colleague", state: "active" }));
    const { client, model } = await loaded(view({ agents: roster }));
    const reading = model.readOverview(model.getSnapshot().workspace!);
    await flush();
    expect(client.open("workspace.snapshot")).toHaveLength(4);
    const answer = () => {
      const call = client.next("workspace.snapshot");
      if (call.params.agentId === many[0]) call.reject(new Error("unavailable"));
      else call.resolve(view({ agents: roster, selectedAgentId: call.params.agentId }));
    };
    for (let i = 0; i < 7; i += 1) {
      answer();
      await flush();
      expect(client.open("workspace.snapshot").length).toBeLessThanOrEqual(4);
    }
    const overview = await reading;
    expect(overview.incomplete).toBe(true);
    expect(overview.snapshots).toHaveLength(7);
  });

  it("ends a read in progress when a refresh brings a new generation", async () => {
    const { client, model } = await loaded();
    const reading = model.readOverview(model.getSnapshot().workspace!);
    await flush();
    client.handlers.set("workspace.snapshot", () => view({ resourceGeneration: GEN_2 }));
    const epoch = model.epoch;
    await model.refresh();
    expect(model.epoch).toBe(epoch + 1);
    for (const call of client.open("workspace.snapshot")) call.resolve(view({ selectedAgentId: call.params.agentId }));
    await expect(reading).rejects.toThrow(OVERVIEW_CHANGED);
  });

  it("refuses a view that is not the current one", async () => {
    const { model } = await loaded();
    const copy = { ...model.getSnapshot().workspace! };
    await expect(model.readOverview(copy)).rejects.toThrow(OVERVIEW_CHANGED);
  });
});

describe("watchStaleConversation", () => {
  it("rereads a running conversation every 3 s, and stops once the client is closed", async () => {
    vi.useFakeTimers();
    const running = withConversation({ state: "running", runId: "33333333-3333-4333-8333-333333333333" });
    const { client, model } = await loaded(running);
    client.handlers.set("workspace.snapshot", () => running);
    const stop = model.watchStaleConversation();

    await vi.advanceTimersByTimeAsync(2999);
    expect(client.count("workspace.snapshot")).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(client.count("workspace.snapshot")).toBe(1);
    await vi.advanceTimersByTimeAsync(3000);
    expect(client.count("workspace.snapshot")).toBe(2);

    client.closed = true;
    await vi.advanceTimersByTimeAsync(3000);
    expect(client.count("workspace.snapshot")).toBe(2);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(client.count("workspace.snapshot")).toBe(2);
    expect(vi.getTimerCount()).toBe(0);
    stop();
  });

  it("does not arm for an idle conversation, and the stop function clears the timer", async () => {
    vi.useFakeTimers();
    const { client, model } = await loaded();
    const stop = model.watchStaleConversation();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(vi.getTimerCount()).toBe(0);

    client.handlers.set("workspace.snapshot", () => withConversation({ state: "draining" }));
    await model.refresh();
    expect(vi.getTimerCount()).toBe(1);
    stop();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("stops when the owner reports the client closed", async () => {
    vi.useFakeTimers();
    const running = withConversation({ state: "running" });
    const { client, model } = await loaded(running);
    client.handlers.set("workspace.snapshot", () => running);
    model.watchStaleConversation();
    model.markClientClosed();
    await vi.advanceTimersByTimeAsync(30_000);
    expect(client.count("workspace.snapshot")).toBe(0);
  });
});

describe("run records and media", () => {
  const STAGES = CAPABILITY.runtimeStageEvents;

  it("answers stage reports only with the capability", async () => {
    const reports = [report(identity())];
    const withReports = withConversation({ runtimeStages: reports });
    expect((await loaded(withReports)).model.runtimeStageReports()).toEqual([]);
    expect((await loaded(withReports, { capabilities: [STAGES] })).model.runtimeStageReports()).toHaveLength(1);
  });

  it("exports a diagnostic of a current report and checks the file record", async () => {
    const { client, model } = await loaded(withConversation({ runtimeStages: [report()] }), { capabilities: [STAGES] });
    const [current] = model.runtimeStageReports();
    const file = { fileName: "d.json", path: "/tmp/d.json", bytes: 10, sha256: "ab".repeat(32) };
    client.handlers.set("workspace.runtime.diagnostics.export", () => file);
    await expect(model.exportRuntimeDiagnostic(current!)).resolves.toEqual(file);
    expect(client.calls.at(-1)?.params).toMatchObject({ workspaceId: WS, expectedGeneration: GEN, agentId: AG, attemptId: current!.attemptId });

    client.handlers.set("workspace.runtime.diagnostics.export", () => ({ ...file, bytes: 0 }));
    await expect(model.exportRuntimeDiagnostic(current!)).rejects.toMatchObject({ messageKey: "ws.stages.exportFailed" });
    client.handlers.set("workspace.runtime.diagnostics.export", () => {
      throw new MessageKeyError("ws.rpc.transportLost");
    });
    await expect(model.exportRuntimeDiagnostic(current!)).rejects.toMatchObject({ messageKey: "ws.stages.exportFailed" });
  });

  it("registers media only in the current scope, with a valid answer", async () => {
    const { client, model } = await loaded(view(), { capabilities: [CAPABILITY.media] });
    const scope = model.mediaScope;
    expect(scope).toBe(JSON.stringify([WS, GEN]));
    const media = { id: "cd".repeat(32), mime: "image/png", bytes: 12 };
    client.handlers.set("workspace.media.register", () => media);
    await expect(model.registerMedia("/tmp/a.png", scope)).resolves.toEqual(media);
    await expect(model.registerMedia("/tmp/a.png", "other")).rejects.toThrow("Workspace media unavailable");
    client.handlers.set("workspace.media.register", () => ({ ...media, mime: "image/svg+xml" }));
    await expect(model.registerMedia("/tmp/a.svg", scope)).rejects.toThrow("Workspace media unavailable");
  });
});
