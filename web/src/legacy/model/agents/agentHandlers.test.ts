import { describe, expect, it } from "vitest";
import { EngineRequestError } from "../../engine/errors";
import { AgentHandlers, type AgentClient } from "./agentHandlers";
import type { AgentEntry } from "./agentRecords";
import type { HireRequest } from "./hiring";

const colleague: AgentEntry = { ref: "global:mira", name: "mira", home: "/p/atlas", revision: 3, allowedActions: ["archive"] };
const catalog = (agents: AgentEntry[] = [colleague]) => ({ agents, runtimeOptions: [{ id: "pi", available: true }, { id: "old", available: false }], dismissedAgentRefs: [] });

function scripted(options: { methods?: string[]; features?: string[]; fail?: Record<string, EngineRequestError> } = {}) {
  const calls: [string, unknown, unknown][] = [];
  const answer = (method: string) => (params: unknown, scope: unknown) => {
    calls.push([method, params, scope]);
    const failure = options.fail?.[method];
    return failure ? Promise.reject(failure) : Promise.resolve({ catalog: catalog(), agent: { ref: "global:new" } });
  };
  const methods = options.methods ?? ["agents.create", "agents.set-runtime"];
  const client: AgentClient = {
    supports: (method) => methods.includes(method),
    supportsFeature: (name) => (options.features ?? []).includes(name),
    listAgents: (scope) => answer("agents.list")({}, scope),
    listModels: () => Promise.resolve({ entries: [] }),
    createAgent: answer("agents.create"),
    updateAgentProfile: answer("agents.update-profile"),
    setAgentRuntime: answer("agents.set-runtime"),
    archiveAgent: answer("agents.archive"),
  };
  return { client, calls };
}

function handlersWith(client: AgentClient | null, selected: { id: string; cwd: string; agentRef?: string } | null = null, confirmed = true) {
  const handlers = new AgentHandlers({
    client: () => client,
    locale: () => "en",
    selectedConversation: () => selected,
    engineCwd: () => "/engine",
    confirm: () => confirmed,
  });
  return handlers;
}

const request: HireRequest = { id: "mira", description: "", instructions: "", profile: { displayName: "Mira" }, runtimeId: "pi" };

async function withCatalog(handlers: AgentHandlers) {
  await handlers.loadAgents({ cwd: "/engine" });
}

describe("hireAgent", () => {
  it.each([
    ["a runtime no longer offered", {}, { ...request, runtimeId: "old" }, "The selected Runtime is no longer available. Choose explicitly; no fallback will run."],
    ["an engine without agents.create", { methods: [] }, request, "This Tavo engine does not support hiring Agents yet."],
    ["a blueprint without provenance support", {}, { ...request, blueprint: { id: "designer" } }, "This Tavo engine cannot verify blueprint provenance. Upgrade it before hiring from the Talent Market."],
  ])("refuses %s before any request", async (_, options, hire, error) => {
    const { client, calls } = scripted(options);
    const handlers = handlersWith(client);
    await withCatalog(handlers);
    handlers.openCustomHire();
    await handlers.hireAgent(hire);
    expect(calls.map((call) => call[0])).toEqual(["agents.list"]);
    expect(handlers.getSnapshot().hire).toMatchObject({ open: true, saving: false, error });
  });

  it("sends the request in the selected conversation's folder, closes the dialog and shows the new agent", async () => {
    const { client, calls } = scripted({ features: ["agent.blueprint-provenance.v1"] });
    const handlers = handlersWith(client, { id: "s1", cwd: "/p/harbor" });
    await withCatalog(handlers);
    handlers.openCustomHire();
    await handlers.hireAgent({ ...request, blueprint: { id: "designer" } });
    expect(calls.at(-1)).toEqual(["agents.create", { ...request, blueprint: { id: "designer" } }, { cwd: "/p/harbor" }]);
    expect(handlers.getSnapshot()).toMatchObject({ hire: { open: false, error: "" }, detailRef: "global:new" });
  });

  it("shows a failure cut to 240 in the dialog", async () => {
    const { client } = scripted({ fail: { "agents.create": new EngineRequestError("x".repeat(300), -32000) } });
    const handlers = handlersWith(client);
    handlers.openCustomHire();
    await handlers.hireAgent({ ...request, runtimeId: undefined });
    expect(handlers.getSnapshot().hire.error).toHaveLength(240);
    expect(handlers.getSnapshot().hire.open).toBe(true);
  });
});

describe("profile and runtime saves", () => {
  it("a stale revision reloads the catalog and keeps the editor open with the message", async () => {
    const { client, calls } = scripted({ fail: { "agents.update-profile": new EngineRequestError("Agent revision changed", -32005) } });
    const handlers = handlersWith(client, { id: "s1", cwd: "/p/atlas", agentRef: "global:mira" });
    handlers.openEditor(colleague);
    await handlers.saveAgentProfile({ displayName: "Mira" });
    expect(calls.map((call) => [call[0], call[2]])).toEqual([
      ["agents.update-profile", { sessionId: "s1" }],
      ["agents.list", { sessionId: "s1" }],
    ]);
    expect(calls[0]?.[1]).toEqual({ ref: "global:mira", expectedRevision: 3, profile: { displayName: "Mira" } });
    expect(handlers.getSnapshot()).toMatchObject({ editing: colleague, editorSaving: false, editorError: "Agent revision changed" });
    expect(handlers.getSnapshot().catalog?.agents).toHaveLength(1);
  });

  it("another failure keeps the editor without reloading", async () => {
    const { client, calls } = scripted({ fail: { "agents.set-runtime": new EngineRequestError("busy", -32000) } });
    const handlers = handlersWith(client);
    handlers.openEditor(colleague);
    await handlers.saveAgentRuntime({ ref: colleague.ref, expectedRevision: 3, runtimeId: "pi" });
    expect(calls.map((call) => [call[0], call[2]])).toEqual([["agents.set-runtime", { cwd: "/p/atlas" }]]);
    expect(handlers.getSnapshot()).toMatchObject({ runtimeSaving: false, editorError: "busy" });
  });

  it("a runtime answer for an agent the editor no longer shows is dropped", async () => {
    const { client } = scripted();
    const handlers = handlersWith(client);
    handlers.openEditor(colleague);
    const saving = handlers.saveAgentRuntime({ ref: colleague.ref, expectedRevision: 3, runtimeId: "pi" });
    handlers.openEditor({ ...colleague, ref: "global:other" });
    await saving;
    expect(handlers.getSnapshot().catalog).toBeNull();
  });
});

describe("the editor's engine choice", () => {
  const runtimeColleague: AgentEntry = {
    ...colleague,
    owner: "personal",
    spaceId: "personal",
    allowedActions: ["edit_profile"],
    runtime: { version: 1, runtimeId: "tavo", revision: 4, spaceId: "personal", agentRef: "global:mira" },
  };

  it.each([
    ["an available engine", "pi", [{ ref: "global:mira", runtimeId: "pi", expectedRevision: 4, expectedAgentRevision: 3 }]],
    ["an engine no longer offered", "old", []],
    ["the engine in use", "tavo", []],
  ])("%s", async (_, choice, sent) => {
    const { client, calls } = scripted();
    const handlers = handlersWith(client);
    handlers.openEditor(runtimeColleague);
    await withCatalog(handlers);
    calls.length = 0;
    await handlers.saveRuntimeChoice(choice);
    expect(calls.map((call) => call[1])).toEqual(sent);
  });

  it("the editor goes on with the record the answer carries", async () => {
    const { client } = scripted();
    const handlers = handlersWith(client);
    await withCatalog(handlers);
    handlers.openEditor(runtimeColleague);
    await handlers.saveRuntimeChoice("pi");
    expect(handlers.getSnapshot().editing).toEqual(colleague);
  });
});

describe("dismissAgent", () => {
  it("dismissing the agent shown in the sidebar clears that detail", async () => {
    const { client, calls } = scripted();
    const handlers = handlersWith(client, { id: "s9", cwd: "/p/other", agentRef: "global:someone" });
    handlers.showAgentConversations("global:mira");
    handlers.openEditor(colleague);
    await handlers.dismissAgent();
    expect(calls).toEqual([["agents.archive", { ref: "global:mira", expectedRevision: 3 }, { cwd: "/p/atlas" }]]);
    expect(handlers.getSnapshot()).toMatchObject({ editing: null, detailRef: null });
  });

  it.each([
    ["without the archive action", { ...colleague, allowedActions: [] }, true],
    ["without a revision", { ...colleague, revision: undefined }, true],
    ["when the person declines", colleague, false],
  ])("sends nothing %s", async (_, agent, confirmed) => {
    const { client, calls } = scripted();
    const handlers = handlersWith(client, null, confirmed);
    handlers.openEditor(agent);
    await handlers.dismissAgent();
    expect(calls).toEqual([]);
  });
});

describe("colleague schedules", () => {
  it.each([
    ["its own job", { id: "j", ownerBotId: "global:mira" }, true, null],
    ["a job whose owner changed", { id: "j", ownerBotId: "global:other" }, true, "Schedule owner changed"],
    ["no engine", { id: "j", ownerBotId: "global:mira" }, false, "Tavo engine is not connected"],
  ])("%s", (_, job, connected, refusal) => {
    const handlers = handlersWith(connected ? scripted().client : null);
    expect(handlers.scheduleRefusal(job, colleague)).toBe(refusal);
  });
});
