// A model over the fake client with one Workspace view applied.

import { expect } from "vitest";
import { WS } from "./runRecords";
import { FakeCoreClient } from "./fakeCoreClient";
import { directory, view } from "./workspaceRecords";
import type { ConversationState } from "../model/conversationState";
import { WorkspaceModel } from "../model/WorkspaceModel";

export const REQUEST_IDS = [
  "a0000000-0000-4000-8000-000000000001",
  "a0000000-0000-4000-8000-000000000002",
  "a0000000-0000-4000-8000-000000000003",
];

export interface LoadedOptions {
  readonly capabilities?: readonly string[];
  readonly conversations?: ConversationState;
  readonly client?: FakeCoreClient;
}

export async function loadedModel(first: Record<string, unknown> = view(), options: LoadedOptions = {}) {
  const client = options.client ?? new FakeCoreClient();
  for (const name of options.capabilities ?? []) client.capabilities.add(name);
  client.handlers.set("workspace.list", () => directory());
  client.handlers.set("workspace.select", () => first);
  const ids = [...REQUEST_IDS];
  const model = new WorkspaceModel(client, {
    syntheticOnly: false,
    executionMode: "workspace",
    nonce: () => ids.shift() ?? crypto.randomUUID(),
    ...(options.conversations ? { conversations: options.conversations } : {}),
  });
  await model.selectWorkspace(WS);
  client.handlers.delete("workspace.select");
  expect(model.getSnapshot().workspace).not.toBeNull();
  return { client, model };
}
