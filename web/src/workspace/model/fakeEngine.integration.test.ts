// The model's operations against the real fake engine, over loopback. Runs
// when the native build is there.
import { afterEach, describe, expect, it } from "vitest";
import { WorkspaceCoreClient } from "../core/client";
import { fakeLocalization } from "../core/testing/fakeLocalization";
import { WorkspaceConnectionController } from "../connection/WorkspaceConnectionController";
import { eventually, fakeEngineExe, nodeSocketFactory, startFakeEngine, type RunningEngine } from "../testing/fakeEngineProcess";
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
      new WorkspaceCoreClient(connection, onDisconnect, { localization: fakeLocalization(), socketFactory: nodeSocketFactory }),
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
});
