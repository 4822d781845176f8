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
  // A settings session's model.
  readonly settingsOnly?: boolean;
}

export async function loadedModel(first: Record<string, unknown> = view(), options: LoadedOptions = {}) {
  const client = options.client ?? new FakeCoreClient();
  for (const name of options.capabilities ?? []) client.capabilities.add(name);
  client.handlers.set("workspace.list", () => directory());
  const select = options.settingsOnly ? "workspace.settings.select" : "workspace.select";
  client.handlers.set(select, () => first);
  const ids = [...REQUEST_IDS];
  const model = new WorkspaceModel(client, {
    syntheticOnly: false,
    executionMode: "workspace",
    nonce: () => ids.shift() ?? crypto.randomUUID(),
    ...(options.conversations ? { conversations: options.conversations } : {}),
    ...(options.settingsOnly ? { settingsOnly: true } : {}),
  });
  await model.selectWorkspace(WS);
  client.handlers.delete(select);
  expect(model.getSnapshot().workspace).not.toBeNull();
  return { client, model };
}
