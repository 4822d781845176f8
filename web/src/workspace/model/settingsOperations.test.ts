import { describe, expect, it } from "vitest";
import { CAPABILITY } from "../core/capabilities";
import { WorkspaceRpcWaitExpiredError } from "../core/errors";
import { WorkspaceRequestError } from "../core/requestError";
import { PROTECTED_PLATFORM, UNPROTECTED_PLATFORM } from "../core/runtimePlatform";
import type { AgentRecord } from "../core/workspaceView";
import { flush } from "../testing/fakeCoreClient";
import { loadedModel } from "../testing/loadedModel";
import { AG, GEN, WS } from "../testing/runRecords";
import { AG_2, agent, conversation, view } from "../testing/workspaceRecords";
import type { WorkspaceModel } from "./WorkspaceModel";

const refusal = (code = "state_changed") =>
  new WorkspaceRequestError(
    { code: -32000, messageKey: `core.error.${code}`, params: {}, publicCode: code, technicalDetail: "refused" },
    "refused",
  );

async function settled(first = view(), capabilities: string[] = [], settingsOnly = false) {
  const loaded = await loadedModel(first, { capabilities, settingsOnly });
  loaded.client.handlers.set("workspace.snapshot", () => first);
  return loaded;
}

const mira = () => (view().agents as AgentRecord[])[1]!;

describe("connections", () => {
  it("guards a new connection with the connections' revision and refreshes", async () => {
    const { client, model } = await settled();
    client.handlers.set("workspace.connection.add", () => null);
    await expect(model.configureConnection({ name: "Local" })).resolves.toBe(true);
    expect(client.calls.find((call) => call.method === "workspace.connection.add")?.params).toEqual({
      input: { name: "Local" },
      expectedRevision: 1,
      workspaceId: WS,
      expectedGeneration: GEN,
    });
    expect(client.count("workspace.snapshot")).toBe(1);
  });

  it.each([
    ["retries a half-done migration", (model: WorkspaceModel) => model.retryConnectionMigration(4), "workspace.connection.migration.retry", {}],
    ["cleans up a connection", (model: WorkspaceModel) => model.cleanupConnection("conn-1", 4), "workspace.connection.cleanup", { connectionId: "conn-1" }],
  ])("%s with the loaded revision and approval, then reads the view again", async (_, act, method, fields) => {
    const { client, model } = await settled();
    client.handlers.set(method, () => null);
    await act(model);
    expect(client.calls.find((call) => call.method === method)?.params).toEqual({ ...fields, expectedRevision: 4, approved: true, workspaceId: WS, expectedGeneration: GEN });
    expect(client.count("workspace.snapshot")).toBe(1);
  });

  it.each([
    ["a refusal shows the Core's reason", refusal(), "core.error.state_changed"],
    ["silence stays unconfirmed", new WorkspaceRpcWaitExpiredError("x"), "ws.connections.saveUnknown"],
  ])("%s", async (_, failure, key) => {
    const { client, model } = await settled();
    const saving = model.configureConnection({ apiKey: "sk-secret" });
    client.next("workspace.connection.add").reject(failure);
    await expect(saving).resolves.toBe(false);
    expect(model.getSnapshot().error).toBe(key);
    expect(JSON.stringify(model.getSnapshot())).not.toContain("sk-secret");
    expect(client.count("workspace.connection.add")).toBe(1);
  });

  it("keeps a key the Core echoes in its refusal off the screen", async () => {
    const { client, model } = await settled();
    const saving = model.editConnection("conn-1", { name: "Local", apiKey: "sk-live-123456" });
    client.next("workspace.connection.edit").reject(
      new WorkspaceRequestError(
        { code: -32000, messageKey: "core.error.state_changed", params: {}, publicCode: "state_changed", technicalDetail: "bad key sk-live-123456 for Local" },
        "refused",
      ),
    );
    await saving;
    expect(model.getSnapshot()).toMatchObject({ error: "core.error.state_changed", errorTechnicalDetail: "bad key [redacted] for Local" });
  });

  it("lists connection models only with the capability and a valid answer", async () => {
    const { client, model } = await settled(view(), [CAPABILITY.connectionModels]);
    client.handlers.set("workspace.connection.listModels", () => ({ connectionId: "other", source: "live", revision: 1, models: [] }));
    await expect(model.listConnectionModels(AG, "conn-1")).rejects.toThrow("ws.notice.invalidView");
    const bare = await settled();
    await expect(bare.model.listConnectionModels(AG, "conn-1")).rejects.toThrow("ws.connectionModels.upgrade");
  });
});

describe("runtimes", () => {
  const models = (list: unknown[]) => ({ runtimeId: "codex", revision: 1, models: list });

  it("lets only the newest model list decide whether the colleague is blocked", async () => {
    const { client, model } = await settled();
    const older = model.listRuntimeModels("codex");
    const newer = model.listRuntimeModels("codex");
    const [first, second] = client.open("workspace.runtime.listModels");
    second!.resolve(models([{ id: "m", label: "M" }]));
    await newer;
    first!.resolve(models([]));
    await older;
    expect(model.getSnapshot().runtimeBlocked).toBe(false);
    const third = model.listRuntimeModels("codex");
    client.next("workspace.runtime.listModels").resolve(models([]));
    await third;
    expect(model.getSnapshot().runtimeBlocked).toBe(true);
  });

  it("refuses a second runtime change while the first runs, and always lifts the mark", async () => {
    const { client, model } = await settled();
    const first = model.setAgentRuntime(mira(), "pi");
    expect(model.getSnapshot().runtimeChanging).toBe(false);
    await expect(model.setAgentRuntime(mira(), "claude")).rejects.toThrow("ws.notice.scopeChanged");
    client.next("workspace.agents.setRuntime").reject(refusal());
    await expect(first).rejects.toThrow("refused");
    void model.setAgentRuntime(mira(), "claude").catch(() => {});
    expect(client.count("workspace.agents.setRuntime")).toBe(2);
  });

  it("holds the composer while the selected colleague's runtime changes", async () => {
    const selected = view({ selectedAgentId: AG_2 });
    const { client, model } = await settled(selected);
    const changing = model.setAgentRuntime(mira(), "pi");
    expect(model.getSnapshot().runtimeChanging).toBe(true);
    model.setDraft("typed meanwhile");
    expect(model.getSnapshot().draft).toBe("");
    client.next("workspace.agents.setRuntime").resolve(null);
    await expect(changing).rejects.toThrow("ws.notice.invalidView");
    expect(model.getSnapshot().runtimeChanging).toBe(false);
  });

  it("hides the old conversation on this desk after a fresh runtime form", async () => {
    const selected = view({ selectedAgentId: AG_2 });
    const { client, model } = await settled(selected, [CAPABILITY.runtimeForm]);
    model.setDraft("old draft");
    const applying = model.applyRuntimeForm(mira(), { runtimeId: "pi" }, "fresh");
    client.next("workspace.agents.applyRuntimeForm").resolve({ applied: ["runtime"], failed: { step: "model", message: "No model", data: { code: "x" } } });
    await expect(applying).resolves.toEqual({ applied: ["runtime"], failed: { step: "model", message: "No model", data: { code: "x" } } });
    expect(model.getSnapshot()).toMatchObject({ draft: "", localHistoryStart: 2 });
  });

  it("refuses a fresh restart while a send is open", async () => {
    const selected = view({ selectedAgentId: AG_2, conversation: conversation({ state: "running", runId: "r" }) });
    const { model } = await settled(selected, [CAPABILITY.runtimeForm]);
    await expect(model.applyRuntimeForm(mira(), { runtimeId: "pi" }, "fresh")).rejects.toThrow("ws.notice.scopeChanged");
  });
});

describe("colleagues", () => {
  it.each([
    ["a platform without write protection", UNPROTECTED_PLATFORM, "ws.permissions.unavailableHere"],
    ["a Core that describes no platform", undefined, "ws.permissions.unavailableHere"],
  ])("refuses full access on %s before asking", async (_, platform, key) => {
    const { client, model } = await settled(view(), [CAPABILITY.runtimePermissions]);
    if (platform) (client as unknown as { runtimePlatform: () => unknown }).runtimePlatform = () => platform;
    await expect(model.setAgentPermissionTier(mira(), "full-protected")).rejects.toThrow(key);
    expect(client.count("workspace.agents.setPermissionTier")).toBe(0);
  });

  it("switches the tier and checks that the refreshed colleague shows it", async () => {
    const { client, model } = await settled(view(), [CAPABILITY.runtimePermissions]);
    (client as unknown as { runtimePlatform: () => unknown }).runtimePlatform = () => PROTECTED_PLATFORM;
    const switched = view({ agents: [agent(AG, "Tavo", "main"), { ...agent(AG_2, "Mira"), permissionTier: "full-protected" }] });
    client.handlers.set("workspace.snapshot", () => switched);
    client.handlers.set("workspace.agents.setPermissionTier", () => null);
    await model.setAgentPermissionTier(mira(), "full-protected");
    expect(client.calls.find((call) => call.method === "workspace.agents.setPermissionTier")?.params).toMatchObject({
      agentId: AG_2,
      permissionTier: "full-protected",
      configRevision: 1,
      agentEpoch: 1,
    });
  });

  it("refuses an archive answer whose agent epoch did not rise by exactly one", async () => {
    const { client, model } = await settled(view(), [CAPABILITY.agentsArchive]);
    client.handlers.set("workspace.agents.setArchived", () => ({
      agent: { agentId: AG_2, kind: "colleague", state: "archived", configRevision: 1, agentEpoch: 3 },
      pausedSchedules: 0,
    }));
    await expect(model.setAgentArchived(mira(), true)).rejects.toThrow("ws.notice.invalidView");
  });

  it("selects the main colleague after archiving the selected one", async () => {
    const { client, model } = await settled(view({ selectedAgentId: AG_2 }), [CAPABILITY.agentsArchive]);
    client.handlers.set("workspace.agents.setArchived", () => ({
      agent: { agentId: AG_2, kind: "colleague", state: "archived", configRevision: 1, agentEpoch: 2 },
      pausedSchedules: 1,
      stoppedTasks: 2,
    }));
    client.handlers.set("workspace.agent.select", () => view());
    await expect(model.setAgentArchived(mira(), true)).resolves.toMatchObject({ pausedSchedules: 1, stoppedTasks: 2 });
    expect(model.getSnapshot().agentId).toBe(AG);
  });
});

describe("extensions", () => {
  it("refuses a proposal whose echo is not the change with its tools sorted", async () => {
    const { client, model } = await settled(view(), [CAPABILITY.extensions]);
    const change = { target: "workspace", sourceId: "files", allowedTools: ["write", "read"] };
    const echo = (allowedTools: string[]) => ({
      workspaceId: WS,
      resourceGeneration: GEN,
      revision: 2,
      proposalId: "0123abcd-0000-4000-8000-0000000000ff",
      change: { ...change, allowedTools },
    });
    client.handlers.set("workspace.extensions.propose", () => echo(["write", "read"]));
    await expect(model.proposeExtensions(change, 2, WS, GEN)).rejects.toThrow("ws.extensions.saveUnknown");
    client.handlers.set("workspace.extensions.propose", () => echo(["read", "write"]));
    await expect(model.proposeExtensions(change, 2, WS, GEN)).resolves.toMatchObject({ revision: 2 });
  });

  it("lets only the owner in the main conversation review, and only listed records", async () => {
    const owner = await settled(view(), [CAPABILITY.extensions, CAPABILITY.extensionsOwnerReview]);
    await expect(owner.model.describeMcpReview("0123abcd-0000-4000-8000-0000000000ff", WS, GEN)).rejects.toThrow("ws.notice.scopeChanged");
    const colleague = await settled(view({ selectedAgentId: AG_2 }), [CAPABILITY.extensions, CAPABILITY.extensionsOwnerReview]);
    await expect(colleague.model.mcpReviews(WS, GEN)).rejects.toThrow("ws.mcpReview.owner_required");
    const old = await settled(view(), [CAPABILITY.extensions]);
    await expect(old.model.mcpReviews(WS, GEN)).rejects.toThrow("ws.mcpReview.owner_required");
  });

  it("lets a settings session review on the owner's behalf whichever colleague the Core last selected", async () => {
    const capabilities = [CAPABILITY.extensions, CAPABILITY.extensionsOwnerReview];
    const session = await settled(view({ selectedAgentId: AG_2 }), capabilities, true);
    session.client.handlers.set("workspace.extensions.review.list", () => ({ workspaceId: WS, resourceGeneration: GEN, revision: 1, allowed: true, readOnly: false, reason: null, sources: [] }));
    await expect(session.model.mcpReviews(WS, GEN)).resolves.toMatchObject({ allowed: true, sources: [] });
    // Without an active main agent there is no owner to speak for.
    const orphan = await settled(view({ selectedAgentId: AG_2, agents: [{ ...agent(AG, "Tavo", "main"), state: "archived" }, agent(AG_2, "Mira")] }), capabilities, true);
    await expect(orphan.model.mcpReviews(WS, GEN)).rejects.toThrow("ws.mcpReview.owner_required");
  });
});

describe("preferences", () => {
  it("reads first and writes only its own fields with the revision it read", async () => {
    const { client, model } = await settled();
    client.handlers.set("workspace.preferences.get", () => ({ theme: "dark", revision: 5, executionDetails: "detailed" }));
    client.handlers.set("workspace.preferences.set", (params) => ({ theme: params.theme, revision: 6 }));
    const updates = { autoCheck: false, lastChecked: null, skippedVersion: "1.3.0", snooze: null };
    await model.saveUpdatePreferences(updates);
    const sent = client.calls.find((call) => call.method === "workspace.preferences.set")!.params;
    expect(sent).toEqual({ theme: "dark", expectedRevision: 5, updates });
  });

  it("answers the update lease and refuses a lease without an id", async () => {
    const { client, model } = await settled();
    client.handlers.set("workspace.update.prepare", () => ({ id: "lease-1" }));
    await expect(model.prepareUpdate()).resolves.toEqual({ id: "lease-1" });
    expect(client.calls.at(-1)?.params).toEqual({ approved: true });
    client.handlers.set("workspace.update.prepare", () => ({}));
    await expect(model.prepareUpdate()).rejects.toThrow("ws.notice.invalidView");
  });

  it("renames with the directory's revision and rereads the directory", async () => {
    const { client, model } = await settled();
    client.handlers.set("workspace.rename", () => null);
    await model.renameWorkspace("Atelier", WS);
    await flush();
    expect(client.calls.find((call) => call.method === "workspace.rename")?.params).toMatchObject({ label: "Atelier", expectedRevision: 3 });
    expect(client.count("workspace.list")).toBe(2);
  });
});

describe("refusals before asking", () => {
  const OTHER_GEN = "99999999-9999-4999-8999-999999999999";
  const main = () => (view().agents as AgentRecord[])[0]!;
  const running = view({ conversation: conversation({ state: "running", runId: "r" }) });

  it.each([
    ["a local install confirmed for another generation", [], view(), (m: WorkspaceModel) => m.registerLocalRuntime("codex", "fp", WS, OTHER_GEN, "host"), "ws.notice.localConfirmationExpired"],
    ["a local install with an unknown login source", [], view(), (m: WorkspaceModel) => m.registerLocalRuntime("codex", "fp", WS, GEN, "cloud"), "ws.notice.invalidView"],
    ["an install approval from another view", [], view(), (m: WorkspaceModel) => m.approveRuntime({ workspaceId: WS, resourceGeneration: OTHER_GEN, epoch: m.epoch, proposal: {}, proposalId: "p" }, true, "host"), "ws.notice.installScopeMismatch"],
    ["proxy settings of another Workspace", [], view(), (m: WorkspaceModel) => m.runtimeProxy("ws_99999999-9999-4999-8999-999999999999", GEN), "ws.notice.scopeChanged"],
    ["the runtime form without the capability", [], view(), (m: WorkspaceModel) => m.runtimeFormOptions("codex"), "ws.rf.upgrade"],
    ["permissions without the capability", [], view(), (m: WorkspaceModel) => m.setAgentPermissionTier(mira(), "controlled"), "ws.permissions.upgrade"],
    ["permissions while the colleague works", [CAPABILITY.runtimePermissions], running, (m: WorkspaceModel) => m.setAgentPermissionTier(mira(), "controlled"), "ws.permissions.busy"],
    ["permissions for an unknown tier", [CAPABILITY.runtimePermissions], view(), (m: WorkspaceModel) => m.setAgentPermissionTier(mira(), "root" as never), "ws.notice.invalidView"],
    ["archiving the main colleague", [CAPABILITY.agentsArchive], view(), (m: WorkspaceModel) => m.setAgentArchived(main(), true), "ws.notice.invalidView"],
    ["extensions without the capability", [], view(), (m: WorkspaceModel) => m.extensions(WS, GEN), "ws.extensions.unavailable"],
    ["a colleague's extensions of an old epoch", [CAPABILITY.extensions], view(), (m: WorkspaceModel) => m.extensions(WS, GEN, { agentId: AG_2, agentEpoch: 7 }), "ws.notice.scopeChanged"],
    ["a rename of another Workspace", [], view(), (m: WorkspaceModel) => m.renameWorkspace("x", "ws_99999999-9999-4999-8999-999999999999"), "ws.notice.scopeChanged"],
  ])("refuses %s", async (_, capabilities, first, call, key) => {
    const { client, model } = await settled(first, capabilities);
    const before = client.calls.length;
    await expect(call(model)).rejects.toThrow(key);
    expect(client.calls.length).toBe(before);
  });

  it("sends the proxy as its origin", async () => {
    const { client, model } = await settled();
    client.handlers.set("workspace.runtime.proxy.set", (params) => ({
      workspaceId: WS,
      resourceGeneration: GEN,
      revision: 1,
      readOnly: false,
      proxyUrl: params.proxyUrl,
    }));
    await model.saveRuntimeProxy(" http://127.0.0.1:8080/ ", 0, WS, GEN);
    expect(client.calls.at(-1)?.params).toMatchObject({ proxyUrl: "http://127.0.0.1:8080", expectedRevision: 0 });
    await expect(model.saveRuntimeProxy("http://user@127.0.0.1:8080/", 1, WS, GEN)).rejects.toThrow("Invalid runtime proxy");
  });
});

describe("skills, schedules and work records", () => {
  const list = { revision: 5, skills: [], schedules: [], scheduler: {} };

  it.each([
    ["switches a skill", (model: WorkspaceModel) => model.switchFeature({ kind: "skill", id: "k1", enabled: true, version: "v2" }, 4), "workspace.features.update", { kind: "skill", id: "k1", enabled: true, version: "v2", expectedRevision: 4 }],
    ["saves a schedule", (model: WorkspaceModel) => model.saveSchedule({ id: "s1", name: "N", schedule: { kind: "cron", expr: "0 9 * * *" }, tz: "UTC", task: "T", agentId: AG_2, enabled: true }, 4), "workspace.schedule.save", { input: { id: "s1", name: "N", schedule: { kind: "cron", expr: "0 9 * * *" }, tz: "UTC", task: "T", agentId: AG_2, enabled: true }, expectedRevision: 4, approved: true }],
    ["deletes a schedule", (model: WorkspaceModel) => model.deleteSchedule("s1", 4), "workspace.schedule.delete", { id: "s1", expectedRevision: 4, approved: true }],
    ["forks a skill", (model: WorkspaceModel) => model.forkSkill("k1", "# Mine", 4), "workspace.skill.fork", { id: "k1", content: "# Mine", expectedRevision: 4, approved: true }],
  ])("%s against the revision it was given and answers the new list", async (_, write, method, params) => {
    const { client, model } = await settled();
    client.handlers.set(method, () => list);
    await expect(write(model)).resolves.toMatchObject({ revision: 5 });
    expect(client.calls.find((call) => call.method === method)?.params).toEqual({ ...params, workspaceId: WS, expectedGeneration: GEN });
  });

  it("answers null for a list or a skill text it cannot read", async () => {
    const { client, model } = await settled();
    client.handlers.set("workspace.features.list", () => ({ skills: [] }));
    client.handlers.set("workspace.skill.read", () => ({ id: "other", content: "text" }));
    await expect(model.listFeatures()).resolves.toBeNull();
    await expect(model.readSkill("k1")).resolves.toBeNull();
  });
});
