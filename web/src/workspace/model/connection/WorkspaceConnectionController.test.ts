import { describe, expect, it } from "vitest";
import { MessageKeyError } from "../../core/errors";
import { FakeCoreClient, deferred, flush } from "../../testing/fakeCoreClient";
import { WS } from "../../testing/runRecords";
import { AG_2, CONNECTION, TOKEN, directory, view } from "../../testing/workspaceRecords";
import { WorkspaceModel } from "../WorkspaceModel";
import { WorkspaceConnectionController, type ConnectionPhase } from "./WorkspaceConnectionController";


// A Core that answers the directory and the selection at once.
function serving(client: FakeCoreClient): FakeCoreClient {
  client.handlers.set("workspace.list", () => directory());
  client.handlers.set("workspace.select", () => view());
  client.handlers.set("workspace.snapshot", () => view());
  return client;
}

function setup(connect: () => Promise<unknown> = async () => CONNECTION, prepare: (client: FakeCoreClient) => void = serving) {
  const clients: FakeCoreClient[] = [];
  const controller = new WorkspaceConnectionController(connect, {
    client: (connection, onDisconnect) => {
      const client = new FakeCoreClient(connection, onDisconnect);
      prepare(client);
      clients.push(client);
      return client;
    },
  });
  const phases: ConnectionPhase[] = [];
  controller.subscribe(() => phases.push(controller.getSnapshot().phase));
  return { controller, clients, phases };
}

async function ready() {
  const started = setup();
  const attempt = started.controller.start();
  await flush();
  started.clients[0]!.finishHandshake();
  await attempt;
  expect(started.controller.getSnapshot().phase).toBe("ready");
  return started;
}

describe("WorkspaceConnectionController", () => {
  it("walks from connecting to ready with a loaded model", async () => {
    const { controller, clients, phases } = await ready();
    expect(phases).toEqual(["connecting", "handshake", "loading", "ready"]);
    expect(clients[0]!.tokens).toEqual([TOKEN]);
    const snapshot = controller.getSnapshot();
    expect(snapshot).toMatchObject({ attempt: 1, diagnostic: null, root: CONNECTION.root });
    expect(snapshot.model?.getSnapshot()).toMatchObject({ workspaceId: WS, loading: false });
    expect(snapshot.model?.syntheticOnly).toBe(false);
    expect(snapshot.model?.executionMode).toBe("workspace");
  });

  it.each([
    ["The exact Tavo Core sidecar is unavailable", "CORE_SIDECAR_UNAVAILABLE"],
    ["Cannot start Workspace Core", "CORE_START_FAILED"],
    ["Workspace Core startup failed; original data preserved", "CORE_EXITED"],
    ["Workspace startup is not yet confirmed; attachment may be retried without restarting or resending tasks", "CORE_START_PENDING"],
    ["Another owned Workspace startup is still pending; no new engine was launched", "CORE_START_PENDING"],
    ["Existing Workspace discovery is unsafe; data preserved", "CORE_DISCOVERY_REFUSED"],
    ["Existing Workspace engine cannot be safely attached", "CORE_ATTACHMENT_REFUSED"],
    ["Workspace startup worker unavailable", "CORE_WORKER_UNAVAILABLE"],
    ["Cannot start Workspace Core.", "CORE_CONNECT_FAILED"],
    ["Invalid interface language", "CORE_CONNECT_FAILED"],
    ["Workspace Dev is unavailable in release builds", "CORE_CONNECT_FAILED"],
    [new Error("Cannot start Workspace Core"), "CORE_START_FAILED"],
    [{ message: "Cannot start Workspace Core" }, "CORE_CONNECT_FAILED"],
  ])("maps the native failure %j to %s", async (failure, code) => {
    const { controller, clients } = setup(() => Promise.reject(failure));
    await controller.start();
    expect(controller.getSnapshot()).toMatchObject({ phase: "failed", diagnostic: code, model: null, root: "" });
    expect(clients).toHaveLength(0);
  });

  it("fails while connecting when the client refuses the connection record", async () => {
    const controller = new WorkspaceConnectionController(async () => ({ ...CONNECTION, token: "short" }));
    await controller.start();
    expect(controller.getSnapshot()).toMatchObject({ phase: "failed", diagnostic: "CORE_CONNECT_FAILED" });
  });

  it("reports a refused handshake and closes the client", async () => {
    const { controller, clients } = setup();
    const attempt = controller.start();
    await flush();
    clients[0]!.failHandshake(new MessageKeyError("ws.rpc.unsupportedDev"));
    await attempt;
    expect(controller.getSnapshot()).toMatchObject({ phase: "failed", diagnostic: "CORE_HANDSHAKE_FAILED" });
    expect(clients[0]!.closeCalls).toBe(1);
  });

  it("handles a socket lost during the handshake once", async () => {
    const { controller, clients, phases } = setup();
    const attempt = controller.start();
    await flush();
    clients[0]!.loseSocket();
    clients[0]!.failHandshake(new MessageKeyError("ws.rpc.disconnected"));
    await attempt;
    expect(controller.getSnapshot()).toMatchObject({ phase: "failed", diagnostic: "CORE_HANDSHAKE_FAILED" });
    expect(phases.filter((phase) => phase === "failed")).toHaveLength(1);
  });

  it("reports a socket lost while loading as a load failure", async () => {
    const { controller, clients } = setup(undefined, (client) => client.handlers.set("workspace.list", () => directory()));
    const attempt = controller.start();
    await flush();
    clients[0]!.finishHandshake();
    await flush();
    expect(controller.getSnapshot().phase).toBe("loading");
    clients[0]!.loseSocket();
    await attempt;
    expect(controller.getSnapshot()).toMatchObject({ phase: "failed", diagnostic: "WORKSPACE_LOAD_FAILED" });
  });

  it.each([
    ["a directory that cannot be read", (client: FakeCoreClient) => client.handlers.set("workspace.list", () => ({ revision: "x" }))],
    ["a selection that fails", (client: FakeCoreClient) => {
      serving(client);
      client.handlers.set("workspace.select", () => {
        throw new Error("select failed");
      });
    }],
  ])("reports %s as a load failure", async (_, prepare) => {
    const { controller, clients } = setup(undefined, prepare);
    const attempt = controller.start();
    await flush();
    clients[0]!.finishHandshake();
    await attempt;
    expect(controller.getSnapshot()).toMatchObject({ phase: "failed", diagnostic: "WORKSPACE_LOAD_FAILED", model: null });
    expect(clients[0]!.closeCalls).toBe(1);
  });

  it("reaches ready without a Workspace when the active one is inactive", async () => {
    const inactive = directory({ workspaces: [{ workspaceId: WS, active: false, label: "Old" }] });
    const { controller, clients } = setup(undefined, (client) => client.handlers.set("workspace.list", () => inactive));
    const attempt = controller.start();
    await flush();
    clients[0]!.finishHandshake();
    await attempt;
    expect(controller.getSnapshot().phase).toBe("ready");
    expect(controller.getSnapshot().model?.getSnapshot().workspace).toBeNull();
    expect(clients[0]!.count("workspace.select")).toBe(0);
  });

  it("makes one attempt for two quick starts", async () => {
    const connection = deferred<unknown>();
    const calls: number[] = [];
    const { controller } = setup(() => {
      calls.push(1);
      return connection.promise;
    });
    const first = controller.start();
    const second = controller.start();
    expect(second).toBe(first);
    expect(calls).toHaveLength(1);
    expect(controller.getSnapshot().attempt).toBe(1);
  });

  it("keeps the screen after a lost socket, and Reconnect builds a new client and model", async () => {
    const { controller, clients } = await ready();
    const oldModel = controller.getSnapshot().model!;
    clients[0]!.loseSocket();
    expect(controller.getSnapshot()).toMatchObject({ phase: "disconnected", diagnostic: "CORE_CONNECTION_CLOSED", model: oldModel });
    expect(oldModel.clientClosed).toBe(true);

    const attempt = controller.start();
    expect(controller.getSnapshot()).toMatchObject({ phase: "connecting", attempt: 2, model: null, root: "" });
    await flush();
    clients[1]!.finishHandshake();
    await attempt;
    const snapshot = controller.getSnapshot();
    expect(snapshot.phase).toBe("ready");
    expect(snapshot.model).not.toBe(oldModel);
    expect(clients).toHaveLength(2);
  });

  it("ignores the late answers of an abandoned attempt", async () => {
    const first = deferred<unknown>();
    const answers = [first.promise, Promise.resolve(CONNECTION)];
    const { controller, clients } = setup(() => answers.shift()!);
    const abandoned = controller.start();
    controller.stop();
    const attempt = controller.start();
    await flush();
    clients[0]!.finishHandshake();
    await attempt;
    const settled = controller.getSnapshot();
    expect(settled).toMatchObject({ phase: "ready", attempt: 2 });

    first.resolve(CONNECTION);
    await abandoned;
    expect(controller.getSnapshot()).toBe(settled);
    expect(clients).toHaveLength(1);
  });

  it("closes a client whose handshake ends after a new attempt began", async () => {
    const { controller, clients } = setup();
    const abandoned = controller.start();
    await flush();
    controller.stop();
    const attempt = controller.start();
    await flush();
    clients[1]!.finishHandshake();
    await attempt;
    const settled = controller.getSnapshot();

    clients[0]!.finishHandshake();
    await abandoned;
    expect(controller.getSnapshot()).toBe(settled);
    expect(clients[0]!.closeCalls).toBeGreaterThan(0);
    expect(clients[0]!.count("workspace.list")).toBe(0);
  });

  it("routes change notices to the current model only", async () => {
    const { controller, clients } = await ready();
    const model = controller.getSnapshot().model!;
    clients[0]!.changed(WS);
    await flush();
    expect(clients[0]!.count("workspace.snapshot")).toBe(1);

    clients[0]!.loseSocket();
    const attempt = controller.start();
    await flush();
    clients[1]!.finishHandshake();
    await attempt;
    clients[0]!.changed(WS);
    await flush();
    expect(model.getSnapshot().workspaceId).toBe(WS);
    expect(clients[0]!.count("workspace.snapshot")).toBe(1);
  });

  it("opens a settings session on a second client with a settings-only model", async () => {
    const { controller, clients } = await ready();
    const model = controller.getSnapshot().model!;
    const opening = model.openSettingsSession();
    await flush();
    const second = clients[1]!;
    second.finishHandshake();
    const session = await opening;
    expect(session.model).toBeInstanceOf(WorkspaceModel);
    expect(session.model.settingsOnly).toBe(true);
    expect(second.tokens).toEqual([TOKEN]);

    second.handlers.set("workspace.settings.select", () => view());
    await session.model.selectWorkspace(WS);
    expect(second.count("workspace.settings.select")).toBe(1);
    second.changed(WS, AG_2);
    await flush();
    expect(second.count("workspace.snapshot")).toBe(1);
    session.close();
    second.changed(WS);
    await flush();
    expect(second.count("workspace.snapshot")).toBe(1);
    expect(second.closeCalls).toBe(1);
    // The main connection is untouched.
    expect(controller.getSnapshot().phase).toBe("ready");
  });

  it("fails a settings session that cannot connect", async () => {
    const { controller, clients } = await ready();
    const opening = controller.getSnapshot().model!.openSettingsSession();
    await flush();
    clients[1]!.failHandshake(new Error("refused"));
    await expect(opening).rejects.toThrow("Settings connection unavailable");
    expect(clients[1]!.closeCalls).toBe(1);
  });
});
