// A channel model over the fake client, with every channel capability and
// an in-memory store, for the model's and the views' tests.

import { expect } from "vitest";
import { CAPABILITY } from "../core/capabilities";
import { MessageKeyError } from "../core/errors";
import { ChannelModel, type ChannelWorkspace } from "../model/channels/ChannelModel";
import { createLocalChannelStore } from "../model/channels/LocalChannelStore";
import { catalog, CH, channelConversation, GEN, WS } from "./channelRecords";
import { FakeCoreClient, flush } from "./fakeCoreClient";

export const ALL_CAPABILITIES = [
  CAPABILITY.localChannels,
  CAPABILITY.localChannelsPeer,
  CAPABILITY.channelPass,
  CAPABILITY.channelQueue,
  CAPABILITY.channelAutonomy,
  CAPABILITY.userInteraction,
];
export const AG_4 = "ag_44444444-aaaa-4aaa-8aaa-444444444444";

// The Core refused: a numeric JSON-RPC code.
export const refusal = () => Object.assign(new Error("refused"), { code: -32000 });
// No answer in time.
export const silence = () => new MessageKeyError("ws.rpc.transportLost");

export function memoryStorage() {
  const items = new Map<string, string>();
  return { items, getItem: (key: string) => items.get(key) ?? null, setItem: (key: string, value: string) => void items.set(key, value) };
}

export function setup(options: { capabilities?: string[]; storage?: ReturnType<typeof memoryStorage> } = {}) {
  const client = new FakeCoreClient();
  for (const name of options.capabilities ?? ALL_CAPABILITIES) client.capabilities.add(name);
  const has = (name: string) => () => client.supportsCapability(name);
  const workspace: ChannelWorkspace = {
    localChannelRequest: (method, params) => client.request(method, params),
    supportsLocalChannels: has(CAPABILITY.localChannels),
    supportsLocalChannelPeers: has(CAPABILITY.localChannelsPeer),
    supportsLocalChannelPass: has(CAPABILITY.channelPass),
    supportsLocalChannelQueue: has(CAPABILITY.channelQueue),
    supportsLocalChannelAutonomy: has(CAPABILITY.channelAutonomy),
    supportsUserQuestions: has(CAPABILITY.userInteraction),
  };
  const storage = options.storage ?? memoryStorage();
  let count = 0;
  const model = new ChannelModel(workspace, () => `id-${++count}`, createLocalChannelStore(storage));
  return { client, model, storage };
}

// A model bound to the Workspace with CH selected and shown.
// A model whose selection of CH failed with no answer; it answers the next one.
export async function failedLoad() {
  const context = setup();
  const { client, model } = context;
  client.handlers.set("workspace.channels.list", () => catalog());
  client.handlers.set("workspace.channels.select", () => {
    throw silence();
  });
  model.bind(WS, GEN);
  await flush();
  await model.select(CH);
  client.handlers.set("workspace.channels.select", () => channelConversation());
  return context;
}

export async function opened(conversation: Record<string, unknown> = channelConversation(), options: Parameters<typeof setup>[0] = {}) {
  const context = setup(options);
  const { client, model } = context;
  client.handlers.set("workspace.channels.list", () => catalog());
  client.handlers.set("workspace.channels.select", () => conversation);
  client.handlers.set("workspace.channels.snapshot", () => conversation);
  model.bind(WS, GEN);
  await flush();
  await model.select(CH);
  expect(model.getSnapshot().channel).not.toBeNull();
  return context;
}

