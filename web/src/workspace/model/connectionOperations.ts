// Model connections of a Workspace and their models. A refusal shows the
// Core's own reason; only a write whose outcome is open says "not yet
// confirmed", and none is ever resent.

import { CAPABILITY } from "../core/capabilities";
import { MessageKeyError } from "../core/errors";
import { isObject } from "../../lib/json";
import { readConnectionModels, type ConnectionModels } from "../core/methodResults";
import type { ModelHost } from "./modelHost";
import { errorFields } from "./modelView";
import { NOTICE, SETTINGS_NOTICE } from "./notices";
import { isRefusal } from "./refusal";

function connectionsRevision(host: ModelHost): number | undefined {
  return host.getSnapshot().workspace?.connections?.revision;
}

async function addConnection(host: ModelHost, method: string): Promise<void> {
  const view = host.getSnapshot().workspace;
  if (!view) return;
  const epoch = host.epoch;
  try {
    await host.workspaceRequest(method, { expectedRevision: connectionsRevision(host) });
    if (host.epoch === epoch) await host.refresh();
  } catch (failure) {
    if (host.epoch === epoch) host.patch(errorFields(failure));
  }
}

export const addSynthetic = (host: ModelHost) => addConnection(host, "workspace.connection.synthetic");
export const addApprovedConnection = (host: ModelHost) => addConnection(host, "workspace.connection.approved");

const SECRET_FIELD = /key|secret|token|password/i;

// A Core that echoes the form in its refusal must not show the key on screen.
function redacted(fields: ReturnType<typeof errorFields>, input: unknown): ReturnType<typeof errorFields> {
  if (!isObject(input)) return fields;
  let detail = fields.errorTechnicalDetail;
  for (const [name, value] of Object.entries(input)) {
    if (SECRET_FIELD.test(name) && typeof value === "string" && value.length > 0) detail = detail.split(value).join("[redacted]");
  }
  return { ...fields, errorTechnicalDetail: detail };
}

// The form may hold a key: it goes in this request only and never into an error text.
async function saveConnection(
  host: ModelHost,
  method: string,
  params: Record<string, unknown>,
  unknownKey: string,
): Promise<boolean> {
  const epoch = host.epoch;
  try {
    await host.workspaceRequest(method, { ...params, expectedRevision: connectionsRevision(host) });
    if (host.epoch !== epoch) return false;
    await host.refresh();
    return true;
  } catch (failure) {
    if (host.epoch === epoch) host.patch(isRefusal(failure) ? redacted(errorFields(failure), params.input) : { error: unknownKey });
    return false;
  }
}

export async function configureConnection(host: ModelHost, input: unknown): Promise<boolean> {
  if (host.getSnapshot().workspace?.executionMode !== "workspace") return false;
  return saveConnection(host, "workspace.connection.add", { input }, SETTINGS_NOTICE.connectionSaveUnknown);
}

export function editConnection(host: ModelHost, connectionId: string, input: unknown): Promise<boolean> {
  return saveConnection(host, "workspace.connection.edit", { connectionId, input }, SETTINGS_NOTICE.connectionEditUnknown);
}

export async function changeConnection(host: ModelHost, connectionId: string, remove = false): Promise<void> {
  const expectedRevision = connectionsRevision(host);
  if (remove) await host.workspaceRequest("workspace.connection.delete", { connectionId, expectedRevision, approved: true });
  else await host.workspaceRequest("workspace.connection.select", { connectionId, expectedRevision });
  await host.refresh();
}

export async function listConnectionModels(host: ModelHost, agentId: string, connectionId: string): Promise<ConnectionModels> {
  if (!host.has(CAPABILITY.connectionModels)) throw new MessageKeyError(SETTINGS_NOTICE.connectionModelsUpgrade);
  const answer = await host.workspaceRequest("workspace.connection.listModels", { agentId, connectionId });
  const models = readConnectionModels(answer, connectionId);
  if (!models) throw new MessageKeyError(NOTICE.invalidView);
  return models;
}

export async function selectConnectionModel(
  host: ModelHost,
  connectionId: string,
  modelId: string,
  expectedRevision: number,
  effort?: string | null,
): Promise<void> {
  await host.workspaceRequest("workspace.connection.select", { connectionId, modelId, effort: effort ?? null, expectedRevision });
  await host.refresh();
}

export function legacyConnections(host: ModelHost): Promise<unknown> {
  return host.workspaceRequest("workspace.connection.legacy");
}

export async function importConnection(host: ModelHost, sourceId: string): Promise<void> {
  await host.workspaceRequest("workspace.connection.import", {
    sourceId,
    approved: true,
    expectedRevision: connectionsRevision(host),
  });
  await host.refresh();
}

// Both run the step again that left connections half moved, then read the view again.
export async function retryConnectionMigration(host: ModelHost, expectedRevision: number): Promise<void> {
  await host.workspaceRequest("workspace.connection.migration.retry", { expectedRevision, approved: true });
  await host.refresh();
}

export async function cleanupConnection(host: ModelHost, connectionId: string, expectedRevision: number): Promise<void> {
  await host.workspaceRequest("workspace.connection.cleanup", { connectionId, expectedRevision, approved: true });
  await host.refresh();
}
