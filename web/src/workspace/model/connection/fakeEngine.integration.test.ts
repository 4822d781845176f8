// The connection controller and model against the real fake engine, over
// loopback. Runs when the native build is there.
import { afterEach, describe, expect, it } from "vitest";
import WebSocket from "ws";
import { WorkspaceCoreClient } from "../../core/client";
import { fakeLocalization } from "../../testing/fakeLocalization";
import { eventually, fakeEngineExe, nodeSocketFactory, startFakeEngine, type RunningEngine } from "../../../testing/fakeEngineProcess";
import { WorkspaceConnectionController } from "./WorkspaceConnectionController";

const running: RunningEngine[] = [];
const controllers: WorkspaceConnectionController[] = [];

afterEach(() => {
  for (const controller of controllers.splice(0)) controller.stop();
  for (const engine of running.splice(0)) engine.stop();
});

async function engine(): Promise<RunningEngine> {
  const started = await startFakeEngine();
  running.push(started);
  return started;
}

function controllerFor(started: RunningEngine): WorkspaceConnectionController {
  const controller = new WorkspaceConnectionController(async () => started.connection, {
    client: (connection, onDisconnect) =>
      new WorkspaceCoreClient(connection, onDisconnect, { localization: fakeLocalization(), socketFactory: nodeSocketFactory }),
  });
  controllers.push(controller);
  return controller;
}

// Another desktop window on the same engine, changing its state.
async function otherWindow(started: RunningEngine, method: string, params: (directory: Record<string, unknown>) => object) {
  const socket = new WebSocket(`ws://127.0.0.1:${started.connection.port}/`);
  await new Promise((resolve) => socket.once("open", resolve));
  let id = 0;
  const call = (name: string, body: object) =>
    new Promise<Record<string, unknown>>((resolve) => {
      id += 1;
      const mine = id;
      const onMessage = (data: WebSocket.RawData) => {
        const message = JSON.parse(String(data)) as Record<string, unknown>;
        if (message.id !== mine) return;
        socket.off("message", onMessage);
        resolve(message.result as Record<string, unknown>);
      };
      socket.on("message", onMessage);
      socket.send(JSON.stringify({ jsonrpc: "2.0", id: mine, method: name, params: body }));
    });
  await call("initialize", { token: started.connection.token, clientCapabilities: [] });
  const directory = await call("workspace.list", {});
  const result = await call(method, params(directory));
  socket.close();
  return result;
}

describe.skipIf(!fakeEngineExe)("connection against the fake engine", () => {
  it("boots to a loaded Workspace, follows change notices and shows a lost engine", async () => {
    const started = await engine();
    const controller = controllerFor(started);
    await controller.start();
    const view = controller.getSnapshot();
    expect(view).toMatchObject({ phase: "ready", diagnostic: null, root: started.connection.root });
    const model = view.model!;
    const loaded = model.getSnapshot();
    expect(loaded.directory?.workspaces.map((entry) => entry.label)).toEqual(["Studio", "Research"]);
    expect(loaded.roster).toHaveLength(3);
    expect(loaded.workspace?.conversation.history).toHaveLength(4);

    const mira = loaded.roster[1]!.agentId;
    await model.selectAgent(mira);
    expect(model.getSnapshot()).toMatchObject({ agentId: mira, loading: false, error: "" });
    expect(model.getSnapshot().workspace?.conversation.history).toHaveLength(2);

    // The engine announces the other window's selection; the model rereads.
    const snapshotsBefore = started.frames().filter((frame) => frame.message.method === "workspace.snapshot").length;
    const workspace = model.getSnapshot().workspace!;
    await otherWindow(started, "workspace.agent.select", () => ({
      workspaceId: workspace.workspaceId,
      expectedGeneration: workspace.resourceGeneration,
      agentId: loaded.roster[2]!.agentId,
    }));
    await eventually(
      () => started.frames().filter((frame) => frame.message.method === "workspace.snapshot").length > snapshotsBefore,
    );
    expect(model.getSnapshot().agentId).toBe(mira);

    started.child.kill("SIGKILL");
    await eventually(() => controller.getSnapshot().phase === "disconnected");
    expect(controller.getSnapshot()).toMatchObject({ diagnostic: "CORE_CONNECTION_CLOSED", model });

    await controller.start();
    expect(controller.getSnapshot()).toMatchObject({ phase: "failed", attempt: 2, diagnostic: "CORE_HANDSHAKE_FAILED", model: null });
  });

  it("reconnects to a restarted engine with a new client and model", async () => {
    const first = await engine();
    let current = first;
    const controller = new WorkspaceConnectionController(async () => current.connection, {
      client: (connection, onDisconnect) =>
        new WorkspaceCoreClient(connection, onDisconnect, { localization: fakeLocalization(), socketFactory: nodeSocketFactory }),
    });
    controllers.push(controller);
    await controller.start();
    const oldModel = controller.getSnapshot().model;
    first.child.kill("SIGKILL");
    await eventually(() => controller.getSnapshot().phase === "disconnected");

    current = await engine();
    await controller.start();
    expect(controller.getSnapshot()).toMatchObject({ phase: "ready", attempt: 2 });
    expect(controller.getSnapshot().model).not.toBe(oldModel);
    expect(controller.getSnapshot().model?.getSnapshot().workspace?.workspaceId).not.toBe(
      oldModel?.getSnapshot().workspace?.workspaceId,
    );
  });
});
