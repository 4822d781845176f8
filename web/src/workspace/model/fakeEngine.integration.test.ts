// The model's operations against the real fake engine, over loopback. Runs
// when the native build is there.
import { afterEach, describe, expect, it } from "vitest";
import { WorkspaceCoreClient } from "../core/client";
import { pageLocalization } from "./connection/pageLocalization";
import { WorkspaceConnectionController } from "./connection/WorkspaceConnectionController";
import { eventually, fakeEngineExe, nodeSocketFactory, startFakeEngine, type RunningEngine } from "../../testing/fakeEngineProcess";
import type { WorkspaceModel } from "./WorkspaceModel";

const running: RunningEngine[] = [];
const controllers: WorkspaceConnectionController[] = [];

afterEach(() => {
  for (const controller of controllers.splice(0)) controller.stop();
  for (const engine of running.splice(0)) engine.stop();
});

async function connectedModel(scenario: object = {}) {
  const engine = await startFakeEngine(scenario);
  running.push(engine);
  const controller = new WorkspaceConnectionController(async () => engine.connection, {
    client: (connection, onDisconnect) =>
      new WorkspaceCoreClient(connection, onDisconnect, { localization: pageLocalization, socketFactory: nodeSocketFactory }),
  });
  controllers.push(controller);
  await controller.start();
  const model = controller.getSnapshot().model as WorkspaceModel;
  const calls = (method: string) => engine.frames().filter((frame) => frame.message.method === method);
  return { engine, controller, model, calls };
}

describe.skipIf(!fakeEngineExe)("the model against the fake engine", () => {
  it("settles a send left open by a killed socket through its receipt after Reconnect, sending it once", async () => {
    const { controller, model, calls } = await connectedModel({
      methods: { "workspace.session.send": { close: true, perform: true, times: 1 } },
    });
    model.setDraft("Summarise the week");
    await model.send();
    await eventually(() => controller.getSnapshot().phase === "disconnected");
    expect(model.getSnapshot()).toMatchObject({ pendingUnknown: true, draft: "Summarise the week" });

    await controller.start();
    const next = controller.getSnapshot().model as WorkspaceModel;
    expect(next).not.toBe(model);
    await eventually(() => !next.getSnapshot().pendingUnknown && next.getSnapshot().draft === "");
    expect(calls("workspace.session.send")).toHaveLength(1);
    const receipts = calls("workspace.session.receipt");
    expect(receipts).toHaveLength(1);
    const sent = calls("workspace.session.send")[0]!.message.params as { requestId: string };
    expect(receipts[0]!.message.params).toMatchObject({ requestId: sent.requestId });
    await eventually(() =>
      (next.getSnapshot().workspace?.conversation.history ?? []).some(
        (entry) => entry.role === "user" && entry.content === "Summarise the week",
      ),
    );
  });

  it("streams the preview of an accepted send and shows the answer", async () => {
    const { model } = await connectedModel();
    const previews: string[] = [];
    model.subscribeAssistantPreview(() => previews.push(model.getAssistantPreviewSnapshot()?.text ?? ""));
    model.setDraft("Plan the launch");
    await model.send();
    await eventually(() =>
      (model.getSnapshot().workspace?.conversation.history ?? []).some(
        (entry) => entry.role === "assistant" && entry.text === "Done: Plan the launch",
      ),
    );
    expect(previews.filter((text) => text !== "")).toEqual(["Working", "Working on it"]);
    expect(model.getSnapshot()).toMatchObject({ sending: false, pendingUnknown: false, draft: "", error: "" });
  });

  it("refuses a stale settings write with the Core's reason, and the fresh one lands", async () => {
    const { model, calls } = await connectedModel();
    const settings = await model.openSettingsSession();
    try {
      const other = settings.model;
      await other.selectWorkspace(model.getSnapshot().workspaceId!);
      const read = await model.preferences();
      // The settings window writes first; this window's revision is now stale.
      await other.saveDisplayPreference("brief", true);
      await expect(model.savePreference("dark", read.revision)).rejects.toMatchObject({ messageKey: "core.error.state_changed" });
      const fresh = await model.preferences();
      await expect(model.savePreference("dark", fresh.revision)).resolves.toMatchObject({ theme: "dark", executionDetails: "brief" });
      await expect(other.preferences()).resolves.toMatchObject({ theme: "dark", revision: fresh.revision + 1 });
      expect(calls("workspace.preferences.set")).toHaveLength(3);

      const connection = {
        name: "Second window",
        provider: "openai",
        baseURL: "https://models.example.test/v1",
        defaultModel: "synthetic",
        apiKey: "sk-test",
      };
      await expect(other.configureConnection(connection)).resolves.toBe(true);
      await eventually(() => model.getSnapshot().workspace?.connections?.connections.length === 2);
    } finally {
      settings.close();
    }
  });

  it("gives answers to the settings operations that their checks accept", async () => {
    const { model } = await connectedModel({
      capabilities: [
        "workspace.v1",
        "workspace.extensions.v1",
        "workspace.extensions.owner-review.v1",
        "workspace.runtime-form.v1",
        "workspace.runtime-permissions.v1",
        "workspace.agents.archive.v1",
        "workspace.connection-models.v1",
      ],
    });
    const view = model.getSnapshot().workspace!;
    const { workspaceId, resourceGeneration } = view;

    const list = await model.extensions(workspaceId, resourceGeneration);
    const proposal = await model.proposeExtensions(
      { target: "workspace", sourceId: list.sources[0]!.sourceId, enabled: true, allowedTools: ["write", "read"] },
      list.revision,
      workspaceId,
      resourceGeneration,
    );
    const approved = await model.approveExtensions(proposal, true);
    expect(approved.sources[0]).toMatchObject({ workspaceEnabled: true, allowedTools: ["read", "write"] });

    const reviews = await model.mcpReviews(workspaceId, resourceGeneration);
    const record = reviews.sources[0]!.recordId!;
    expect((await model.decideMcpReview("inspect", record, workspaceId, resourceGeneration)).canApprove).toBe(true);
    expect((await model.decideMcpReview("approve", record, workspaceId, resourceGeneration)).phase).toBe("approved");

    expect((await model.listRuntimeModels("codex")).models.length).toBeGreaterThan(0);
    expect((await model.runtimeFormOptions("codex")).use).toBe("ready");
    expect((await model.codexLoginInstructions()).command).toBe("codex login");
    const proxy = await model.runtimeProxy(workspaceId, resourceGeneration);
    expect((await model.saveRuntimeProxy("http://127.0.0.1:8080/", proxy.revision, workspaceId, resourceGeneration)).proxyUrl).toBe(
      "http://127.0.0.1:8080",
    );
    await expect(model.listConnectionModels(view.selectedAgentId, "conn-local")).resolves.toMatchObject({ source: "documented" });

    const mira = view.agents.find((agent) => agent.kind === "colleague")!;
    await model.setAgentRuntime(mira, "pi");
    const refreshed = model.getSnapshot().workspace!.agents.find((agent) => agent.agentId === mira.agentId)!;
    await expect(model.setAgentPermissionTier(refreshed, "full-protected")).rejects.toThrow("ws.permissions.unavailableHere");
    const status = await model.agentArchiveStatus(refreshed);
    // Mira's one enabled schedule is paused by archiving.
    expect(status.scheduledTasks).toBe(1);
    await expect(model.setAgentArchived(refreshed, true, status)).resolves.toMatchObject({ pausedSchedules: 1 });
    expect(model.getSnapshot().workspace!.agents.find((agent) => agent.agentId === mira.agentId)?.state).toBe("archived");

    const lease = await model.prepareUpdate();
    await model.releaseUpdate(lease.id);
    await expect(model.activity()).resolves.toEqual({ running: false });
  });
});
