import { describe, expect, it, vi } from "vitest";
import {
  supportsAgentDelegatedInteraction,
  supportsExternalDelegatedInteraction,
  supportsExternalQuestions,
  supportsPresentationSurface,
  supportsTaskApprovals,
  type CapabilitySource,
} from "./capabilities";
import type { EngineClient } from "./client";
import { EngineClientError } from "./errors";
import { ScriptedEngine, settle, type Handshake } from "./testing/scriptedEngine";

const NOT_FOUND = { error: { code: -32601, message: "Method not found" } };

async function engineWith(shape: Handshake): Promise<ScriptedEngine> {
  const engine = new ScriptedEngine();
  await engine.connectAndInitialize({ eventStream: null, ...shape });
  return engine;
}

type Call = (client: EngineClient) => Promise<unknown>;

// Optional operations checked against the method list.
const LISTED_OPTIONAL: Array<[string, Call]> = [
  ["external.sources.list", (c) => c.listExternalSources()],
  ["external.sessions.list", (c) => c.listExternalSessions({ sourceId: "codex" })],
  ["external.sessions.create", (c) => c.createExternalSession({ cwd: "/p", agentKind: "codex", launch: {} })],
  ["external.sessions.resume", (c) => c.resumeExternalSession("x")],
  ["agents.list", (c) => c.listAgents()],
  ["session.agents.list", (c) => c.listSessionAgentTeam("s")],
  ["spaces.list", (c) => c.listSpaces()],
  ["settings.computer.get", (c) => c.getComputerSettings()],
  ["settings.decision.get", (c) => c.getDecisionSettings()],
  ["settings.providers.list", (c) => c.listProviderSettings()],
  ["settings.profiles.unpin", (c) => c.unpinProjectProfile()],
  ["settings.organizations.list", (c) => c.listOrganizationConnections()],
  ["settings.wechat-group.get", (c) => c.getWechatGroupScene()],
  ["mobile.status", (c) => c.mobileCompanionStatus()],
  ["settings.gateways.list", (c) => c.listGatewayStatuses()],
  ["settings.gateways.start", (c) => c.startGateway("telegram")],
  ["settings.gateways.stop", (c) => c.stopGateway("telegram")],
  ["settings.gateways.test", (c) => c.testGateway("telegram")],
  ["settings.gateways.authorization.approve", (c) => c.approveGatewayAuthorization("telegram", "r")],
  ["settings.gateways.credentials.save", (c) => c.saveFeishuGatewayCredentials({})],
  ["settings.gateways.credentials.remove", (c) => c.removeStoredFeishuGatewayCredentials()],
  ["settings.gateways.login.start", (c) => c.startGatewayLogin("wechat")],
  ["learning.list", (c) => c.listLearnings()],
  ["desk.connections.list", (c) => c.listDeskConnections()],
  ["desk.snapshot", (c) => c.deskSnapshot("p")],
  ["desk.task.get", (c) => c.getDeskTask("p", "t")],
  ["desk.task.create", (c) => c.createDeskTask("p", {})],
  ["desk.task.claim", (c) => c.claimDeskTask("p", "t")],
  ["desk.task.ack", (c) => c.ackDeskTask("p", "t")],
  ["desk.task.transition", (c) => c.transitionDeskTask("p", "t", {})],
  ["desk.task.complete", (c) => c.completeDeskTask("p", "t", {})],
  ["desk.task.cancel", (c) => c.cancelDeskTask("p", "t", "x")],
  ["desk.task.comment", (c) => c.commentDeskTask("p", "t", "x")],
  ["artifact.list", (c) => c.listArtifacts()],
];

// Optional operations asked of every engine.
const ALWAYS_ASKED: Array<[string, Call]> = [
  ["models.list", (c) => c.listModels()],
  ["automation.list", (c) => c.listAutomation()],
  ["files.search", (c) => c.filesSearch("q", "s")],
  ["project.panels", (c) => c.projectPanels("s")],
];

describe("optional operations", () => {
  it.each(LISTED_OPTIONAL)("%s answers null without a request when a non-empty list lacks it", async (method, call) => {
    const engine = await engineWith({ methods: ["session.list"] });
    await expect(call(engine.client)).resolves.toBeNull();
    expect(engine.frames(method)).toEqual([]);
  });

  it.each([...LISTED_OPTIONAL, ...ALWAYS_ASKED])("%s is sent to an engine with an empty list, and not found reads as null", async (method, call) => {
    const engine = await engineWith({ methods: [] });
    expect(engine.client.supports(method)).toBe(false);
    await expect(call(engine.client)).resolves.toBeNull();
    expect(engine.frames(method)).toHaveLength(1);
  });

  it.each(ALWAYS_ASKED)("%s is sent even when the list lacks it", async (method, call) => {
    const engine = await engineWith({ methods: ["session.list"] });
    engine.methods[method] = () => NOT_FOUND;
    await expect(call(engine.client)).resolves.toBeNull();
    expect(engine.frames(method)).toHaveLength(1);
  });

  it("passes other engine errors on", async () => {
    const engine = await engineWith({ methods: ["agents.list"] });
    engine.methods["agents.list"] = () => ({ error: { code: -32002, message: "busy" } });
    await expect(engine.client.listAgents()).rejects.toMatchObject({ message: "busy", code: -32002 });
  });

  it.each([
    ["listGatewayStatuses", (c: EngineClient) => c.listGatewayStatuses(), "settings.gateways.list", { gateways: [{ platform: "x" }] }, [{ platform: "x" }]],
    ["startGateway", (c: EngineClient) => c.startGateway("x"), "settings.gateways.start", { gateway: { running: true } }, { running: true }],
    ["gatewayLoginStatus", (c: EngineClient) => c.gatewayLoginStatus("weixin", "l"), "settings.gateways.login.status", { login: { state: "done" } }, { state: "done" }],
  ])("%s answers the member the screens use", async (_name, call, method, reply, expected) => {
    const engine = await engineWith({ methods: [method] });
    engine.methods[method] = () => ({ result: reply });
    await expect(call(engine.client)).resolves.toEqual(expected);
  });
});

describe("operations that require support", () => {
  it.each([
    ["mail.connections.list", (c: EngineClient) => c.mailConnections("p", "s"), "Update Tavo Engine to use mailbox connections"],
    ["mail.command", (c: EngineClient) => c.mailCommand("p", "s", "sync"), "Update Tavo Engine to use mailbox connections"],
    ["mail.runtime.status", (c: EngineClient) => c.mailRuntimeStatus("p", "s"), "Update Tavo Engine to check mailbox prerequisites"],
    ["mail.auth.status", (c: EngineClient) => c.mailAuthStatus("p", "s"), "Update Tavo Engine to use mailbox authorization"],
    ["desk.taskbus.request", (c: EngineClient) => c.taskbusRequest("p", "s", "list"), "Update Tavo Engine and Desk for taskbus.v1"],
  ])("%s fails at once when the engine does not list it, even with an empty list", async (method, call, text) => {
    for (const methods of [["session.list"], []]) {
      const engine = await engineWith({ methods });
      await expect(call(engine.client)).rejects.toThrow(new EngineClientError(text));
      expect(engine.frames(method)).toEqual([]);
    }
  });
});

const CODING = ["settings.coding.get", "settings.coding.update"];
const SETTINGS = {
  version: 1,
  revision: 2,
  executor: "auto",
  effectiveExecutor: "opencode",
  recommendedExecutor: "pi",
  executorEditable: false,
  experimental: true,
};

describe("coding settings", () => {
  it.each([
    ["the feature is missing", { methods: CODING, features: [] }],
    ["the update method is missing", { methods: ["settings.coding.get"], features: ["coding.settings.v1"] }],
  ])("read as unsupported when %s", async (_name, shape) => {
    const engine = await engineWith(shape);
    await expect(engine.client.getCodingSettings()).resolves.toBeNull();
    await expect(engine.client.updateCodingSettings({ executor: "pi", expectedRevision: 1 })).rejects.toThrow("coding_settings_unsupported");
    expect(engine.frames().filter((frame) => frame.method.startsWith("settings.coding"))).toEqual([]);
  });

  async function codingEngine(reply: unknown) {
    const engine = await engineWith({ methods: CODING, features: ["coding.settings.v1"] });
    engine.methods["settings.coding.get"] = () => ({ result: reply });
    engine.methods["settings.coding.update"] = () => ({ result: reply });
    return engine;
  }

  it("keeps only the seven known fields", async () => {
    const engine = await codingEngine({ ...SETTINGS, extra: "dropped" });
    await expect(engine.client.getCodingSettings()).resolves.toEqual(SETTINGS);
  });

  it.each([
    ["an effective executor of auto", { ...SETTINGS, effectiveExecutor: "auto" }],
    ["a recommended executor of codex", { ...SETTINGS, recommendedExecutor: "codex" }],
    ["version 2", { ...SETTINGS, version: 2 }],
    ["a fractional revision", { ...SETTINGS, revision: 1.5 }],
    ["no editable flag", { ...SETTINGS, executorEditable: undefined }],
    ["a list", [SETTINGS]],
  ])("refuses a reply with %s", async (_name, reply) => {
    const engine = await codingEngine(reply);
    await expect(engine.client.getCodingSettings()).rejects.toThrow("invalid_coding_settings");
    await expect(engine.client.updateCodingSettings({ executor: "pi", expectedRevision: 2 })).rejects.toThrow("invalid_coding_settings");
  });

  it.each([
    ["an unknown executor", { executor: "vim", expectedRevision: 1 }],
    ["a negative revision", { executor: "pi", expectedRevision: -1 }],
    ["an unsafe revision", { executor: "pi", expectedRevision: 2 ** 53 }],
  ])("refuses an update with %s before sending", async (_name, update) => {
    const engine = await codingEngine(SETTINGS);
    await expect(engine.client.updateCodingSettings(update as never)).rejects.toThrow("invalid_coding_settings_input");
    expect(engine.frames("settings.coding.update")).toEqual([]);
  });

  it("reads not found as unsupported", async () => {
    const engine = await codingEngine(SETTINGS);
    engine.methods["settings.coding.get"] = () => NOT_FOUND;
    await expect(engine.client.getCodingSettings()).resolves.toBeNull();
  });
});

const COLLABORATION_METHODS = [
  "workspace.collaboration.list",
  "workspace.collaboration.members",
  "workspace.collaboration.history",
  "workspace.collaboration.send",
  "workspace.collaboration.send-with-mentions",
];
const COLLABORATION_FEATURES = [
  "workspace.collaboration.v1",
  "workspace.collaboration.history.v1",
  "workspace.collaboration.members.v1",
  "workspace.collaboration.mentions.v1",
];

describe("collaboration", () => {
  const message = { workspaceId: "w", channelId: "c", body: "hi" };

  it.each([
    ["a read that succeeds", (c: EngineClient) => c.listCollaborationWorkspaces(), { result: { workspaces: [] } }, { ok: true, value: { workspaces: [] } }],
    ["a read that fails", (c: EngineClient) => c.listCollaborationWorkspaces(), { error: { code: -32000, message: "x" } }, { ok: false, error: { code: "UNAVAILABLE" } }],
    ["a write that fails", (c: EngineClient) => c.sendCollaborationMessage(message), { error: { code: -32000, message: "x" } }, { ok: false, error: { code: "OUTCOME_UNKNOWN" } }],
    ["a write the engine no longer serves", (c: EngineClient) => c.sendCollaborationMessage(message), NOT_FOUND, { ok: false, error: { code: "UNAVAILABLE" } }],
    ["a write the engine refuses with its reason", (c: EngineClient) => c.sendCollaborationMentionedMessage(message), { error: { code: -32000, message: "x", data: { code: "MENTION_TARGET_UNAVAILABLE" } } }, { ok: false, error: { code: "MENTION_TARGET_UNAVAILABLE" } }],
    ["a read the engine refuses with its reason", (c: EngineClient) => c.readCollaborationHistory({}), { error: { code: -32000, message: "x", data: { code: "AUTH_REQUIRED" } } }, { ok: false, error: { code: "AUTH_REQUIRED" } }],
  ])("answers %s without throwing", async (_name, call, answer, expected) => {
    const engine = await engineWith({ methods: COLLABORATION_METHODS, features: COLLABORATION_FEATURES });
    for (const method of COLLABORATION_METHODS) engine.methods[method] = () => answer;
    await expect(call(engine.client)).resolves.toEqual(expected);
  });

  it("answers a write lost with the connection as of unknown outcome", async () => {
    const engine = await engineWith({ methods: COLLABORATION_METHODS, features: COLLABORATION_FEATURES });
    engine.methods["workspace.collaboration.send"] = (_params, scripted) => {
      scripted.socket.finishClose();
      return null;
    };
    await expect(engine.client.sendCollaborationMessage(message)).resolves.toEqual({ ok: false, error: { code: "OUTCOME_UNKNOWN" } });
    await expect(engine.client.sendCollaborationMessage(message)).resolves.toEqual({ ok: false, error: { code: "OUTCOME_UNKNOWN" } });
  });

  it.each([
    ["the base feature", { methods: COLLABORATION_METHODS, features: COLLABORATION_FEATURES.slice(1) }, "list"],
    ["the method", { methods: [], features: COLLABORATION_FEATURES }, "list"],
    ["the members feature", { methods: COLLABORATION_METHODS, features: COLLABORATION_FEATURES.slice(0, 2) }, "members"],
    ["the history feature", { methods: COLLABORATION_METHODS, features: [COLLABORATION_FEATURES[0]!] }, "history"],
    ["the mentions feature", { methods: COLLABORATION_METHODS, features: COLLABORATION_FEATURES.slice(0, 3) }, "mentions"],
  ])("is unavailable without %s, and sends nothing", async (_name, shape, part) => {
    const engine = await engineWith(shape);
    const calls: Record<string, Call> = {
      list: (c) => c.listCollaborationWorkspaces(),
      members: (c) => c.listCollaborationMembers({}),
      history: (c) => c.readCollaborationHistory({}),
      mentions: (c) => c.sendCollaborationMentionedMessage(message),
    };
    await expect(calls[part]!(engine.client)).resolves.toEqual({ ok: false, error: { code: "UNAVAILABLE" } });
    expect(engine.frames().filter((frame) => frame.method.startsWith("workspace."))).toEqual([]);
    const supported = {
      members: engine.client.supportsCollaborationMembers(),
      history: engine.client.supportsCollaborationHistory(),
      mentions: engine.client.supportsCollaborationMentions(),
    };
    if (part !== "list") expect(supported[part as keyof typeof supported]).toBe(false);
  });

  it("supports each part with its feature and method", async () => {
    const engine = await engineWith({ methods: COLLABORATION_METHODS, features: COLLABORATION_FEATURES });
    const { client } = engine;
    expect([client.supportsCollaborationHistory(), client.supportsCollaborationMembers(), client.supportsCollaborationMentions()]).toEqual([true, true, true]);
  });
});

describe("automation runs", () => {
  it.each([
    ["the engine's text", { ok: false, error: "cron is paused" }, "cron is paused"],
    ["a fallback text", { ok: false }, "Automation run failed."],
  ])("fail with %s when not ok", async (_name, reply, text) => {
    const engine = await engineWith({ methods: ["automation.run"] });
    engine.methods["automation.run"] = () => ({ result: reply });
    await expect(engine.client.runAutomation("j")).rejects.toThrow(text);
  });
});

describe("shutting the engine down", () => {
  it("flushes acknowledgements, asks the engine, and waits for the socket to close", async () => {
    const engine = new ScriptedEngine();
    await engine.connectAndInitialize({
      methods: ["server.shutdown", "events.ack"],
      eventStream: { streamId: "stream-a", currentSequence: 0, earliestSequence: 1 },
    });
    engine.methods["events.ack"] = (params) => ({ result: { streamId: params.streamId, acknowledged: params.sequence } });
    engine.methods["server.shutdown"] = (_params, scripted) => {
      setTimeout(() => scripted.socket.finishClose(), 5);
      return { result: { accepted: true } };
    };
    engine.event(1);
    await expect(engine.client.shutdownServer()).resolves.toEqual({ accepted: true });
    expect(engine.frames().map((frame) => frame.method)).toEqual(["initialize", "events.ack", "server.shutdown"]);
    expect(engine.client.connected).toBe(false);
  });

  it.each([
    ["false", { accepted: false }],
    ["missing", {}],
  ])("fails when acceptance is %s", async (_name, reply) => {
    const engine = await engineWith({ methods: ["server.shutdown"] });
    engine.methods["server.shutdown"] = () => ({ result: reply });
    await expect(engine.client.shutdownServer()).rejects.toThrow("the Tavo engine did not accept the shutdown request");
  });

  it("fails when the socket stays open for 4 s", async () => {
    vi.useFakeTimers();
    try {
      const engine = await engineWith({ methods: ["server.shutdown"] });
      engine.methods["server.shutdown"] = () => ({ result: { accepted: true } });
      const outcome = engine.client.shutdownServer().catch((error: unknown) => error);
      await settle();
      await vi.advanceTimersByTimeAsync(4000);
      expect(await outcome).toEqual(new EngineClientError("timed out waiting for the Tavo engine connection to close"));
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("capability tests", () => {
  const presentation = { methods: ["presentation.update", "presentation.render", "presentation.preview"], events: ["event.surface"], features: [] };
  const questions = {
    methods: ["external.question.reply"],
    events: ["external.question.request", "external.question.resolved"],
    features: ["external.questions.v1"],
  };
  const externalApprovals = {
    methods: [...questions.methods, "external.approval.reply"],
    events: [...questions.events, "external.approval.request", "external.approval.resolved"],
    features: [...questions.features, "external.delegated-interaction.v1"],
  };
  const agentInteraction = {
    methods: [...questions.methods, "agent.question.reply", "agent.approval.reply"],
    events: [...questions.events, "agent.question.request", "agent.question.resolved", "agent.approval.request", "agent.approval.resolved"],
    features: [...questions.features, "agent.delegated-interaction.v1"],
  };
  const taskApprovals = {
    methods: ["approval.reply", "session.task-approval.revoke"],
    events: ["event.task_approval_state"],
    features: ["task.approvals.v1"],
  };

  function source(shape: { methods: string[]; events: string[]; features: string[] }): CapabilitySource {
    return {
      supports: (name) => shape.methods.includes(name),
      supportsEvent: (name) => shape.events.includes(name),
      supportsFeature: (name) => shape.features.includes(name),
    };
  }

  it.each([
    ["supportsPresentationSurface", supportsPresentationSurface, presentation],
    ["supportsExternalQuestions", supportsExternalQuestions, questions],
    ["supportsExternalDelegatedInteraction", supportsExternalDelegatedInteraction, externalApprovals],
    ["supportsAgentDelegatedInteraction", supportsAgentDelegatedInteraction, agentInteraction],
    ["supportsTaskApprovals", supportsTaskApprovals, taskApprovals],
  ])("%s needs every name it lists, and a client", (_name, test, shape) => {
    expect(test(source(shape))).toBe(true);
    expect(test(null)).toBe(false);
    for (const list of ["methods", "events", "features"] as const) {
      for (const name of shape[list]) {
        expect(test(source({ ...shape, [list]: shape[list].filter((entry) => entry !== name) }))).toBe(false);
      }
    }
  });
});
