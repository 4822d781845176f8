// The channel model against the real fake engine, over loopback. Runs when
// the native build is there.
import { afterEach, describe, expect, it } from "vitest";
import { WorkspaceCoreClient } from "../../core/client";
import { fakeLocalization } from "../../testing/fakeLocalization";
import { WorkspaceConnectionController } from "../connection/WorkspaceConnectionController";
import { ALL_CAPABILITIES } from "../../testing/channelHarness";
import { eventually, fakeEngineExe, nodeSocketFactory, startFakeEngine, type RunningEngine } from "../../../testing/fakeEngineProcess";
import type { WorkspaceModel } from "../WorkspaceModel";
import { ChannelModel } from "./ChannelModel";
import { CHANNEL_ERROR } from "./channelViewState";
import { createLocalChannelStore } from "./LocalChannelStore";

const CHANNEL_CAPABILITIES = ["workspace.v1", ...ALL_CAPABILITIES];

const running: RunningEngine[] = [];
const controllers: WorkspaceConnectionController[] = [];

afterEach(() => {
  for (const controller of controllers.splice(0)) controller.stop();
  for (const engine of running.splice(0)) engine.stop();
});

function memoryStorage() {
  const items = new Map<string, string>();
  return { getItem: (key: string) => items.get(key) ?? null, setItem: (key: string, value: string) => void items.set(key, value) };
}

async function connect(engine: RunningEngine) {
  const controller = new WorkspaceConnectionController(async () => engine.connection, {
    client: (connection, onDisconnect) =>
      new WorkspaceCoreClient(connection, onDisconnect, { localization: fakeLocalization(), socketFactory: nodeSocketFactory }),
  });
  controllers.push(controller);
  await controller.start();
  return controller;
}

function channelsOf(model: WorkspaceModel, storage = memoryStorage()) {
  const channels = new ChannelModel(model, undefined, createLocalChannelStore(storage));
  const view = model.getSnapshot().workspace!;
  channels.bind(view.workspaceId, view.resourceGeneration);
  return channels;
}

const colleagues = (model: WorkspaceModel) =>
  (model.getSnapshot().workspace?.agents ?? []).filter((agent) => agent.kind === "colleague").map((agent) => agent.agentId);

async function withGroup(scenario: object = {}) {
  const engine = await startFakeEngine({ capabilities: CHANNEL_CAPABILITIES, ...scenario });
  running.push(engine);
  const controller = await connect(engine);
  const model = controller.getSnapshot().model as WorkspaceModel;
  const storage = memoryStorage();
  const channels = channelsOf(model, storage);
  await eventually(() => channels.getSnapshot().catalog !== null);
  const id = await channels.create("Planning", colleagues(model));
  expect(id).not.toBeNull();
  const calls = (method: string) => engine.frames().filter((frame) => frame.message.method === method);
  return { engine, controller, model, channels, storage, calls };
}

// Reads the group again until the check holds, as the screen does on every change notice.
async function refreshedUntil(channels: ChannelModel, check: () => boolean, timeoutMs = 5000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    await channels.refresh();
    if (check()) return;
    if (Date.now() > deadline) throw new Error("condition not reached in time");
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const speakers = (channels: ChannelModel) => (channels.getSnapshot().channel?.messages ?? []).map((message) => message.displayName);

describe.skipIf(!fakeEngineExe)("the channel model against the fake engine", () => {
  it("creates a group and hears each colleague reply in turn", async () => {
    const { channels } = await withGroup();
    channels.setDraft("Plan the launch");
    await channels.submitDraft(channels.getSnapshot().recipientIds);
    await refreshedUntil(channels, () => speakers(channels).length === 3);
    expect(speakers(channels)).toEqual(["You", "Mira", "Jun"]);
    expect(channels.getSnapshot()).toMatchObject({ draft: "", pending: null, error: "" });
  });

  it("queues at most five messages while replies run", async () => {
    const { channels, calls } = await withGroup();
    channels.setDraft("slow: a long review");
    await channels.submitDraft(channels.getSnapshot().recipientIds);
    for (let n = 1; n <= 5; n += 1) {
      channels.setDraft(`follow-up ${n}`);
      await channels.submitDraft(channels.getSnapshot().recipientIds);
      expect(channels.getSnapshot()).toMatchObject({ error: "", queuedPosition: n });
    }
    await channels.refresh();
    expect(channels.getSnapshot().channel).toMatchObject({ state: "running", pendingCount: 5 });
    channels.setDraft("one too many");
    await channels.submitDraft(channels.getSnapshot().recipientIds);
    expect(channels.getSnapshot().error).toBe(CHANNEL_ERROR.queueFull);
    expect(calls("workspace.channels.send")).toHaveLength(6);
  });

  it("settles a send left open by a lost socket through its receipt after a reconnect, sending it once", async () => {
    const { controller, channels, storage, calls } = await withGroup({
      methods: { "workspace.channels.send": { close: true, perform: true, times: 1 } },
    });
    const channelId = channels.getSnapshot().channelId!;
    channels.setDraft("Summarise the week");
    await channels.submitDraft(channels.getSnapshot().recipientIds);
    expect(channels.getSnapshot()).toMatchObject({ pending: { state: "unknown" }, error: CHANNEL_ERROR.sendUnknown });

    await eventually(() => controller.getSnapshot().phase === "disconnected");
    await controller.start();
    const next = controller.getSnapshot().model as WorkspaceModel;
    const reloaded = channelsOf(next, storage);
    await eventually(() => reloaded.getSnapshot().catalog !== null);
    expect(reloaded.preferredChannelId()).toBe(channelId);
    await reloaded.select(channelId);
    expect(reloaded.getSnapshot()).toMatchObject({ pending: null, error: "" });
    expect(calls("workspace.channels.send")).toHaveLength(1);
    expect(calls("workspace.channels.receipt")).toHaveLength(1);
  });
});
