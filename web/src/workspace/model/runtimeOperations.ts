// Local agent runtimes: detection, installation, their models, the runtime
// form's options and the proxy they reach the network through.

import { CAPABILITY } from "../core/capabilities";
import { MessageKeyError } from "../core/errors";
import {
  proxyOrigin,
  readLoginGuidance,
  readRuntimeFormOptions,
  readRuntimeModels,
  readRuntimeProxy,
  type LoginGuidance,
  type RuntimeFormOptions,
  type RuntimeModels,
  type RuntimeProxySettings,
} from "../core/runtimeRecords";
import { runtimeBindingKey, selectedAgent } from "./keys";
import type { ModelHost } from "./modelHost";
import { NOTICE, SETTINGS_NOTICE } from "./notices";

export type LoginSource = "host" | "isolated";

export interface RuntimeProposal {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly epoch: number;
  readonly proposal: unknown;
  readonly proposalId: string;
}

const isLoginSource = (value: unknown): value is LoginSource => value === "host" || value === "isolated";

function onScope(host: ModelHost, workspaceId: string, generation: string): boolean {
  const view = host.getSnapshot().workspace;
  return view !== null && view.workspaceId === workspaceId && view.resourceGeneration === generation;
}

// Only the newest model-list request of a binding decides whether it is blocked.
function noteModelRequest(host: ModelHost, binding: string): number {
  const state = host.conversations;
  state.modelListCounter += 1;
  if (binding !== "") state.modelListRequests.set(binding, state.modelListCounter);
  return state.modelListCounter;
}

function settleModelRequest(host: ModelHost, binding: string, serial: number, failed: boolean): void {
  const state = host.conversations;
  if (binding === "" || state.modelListRequests.get(binding) !== serial) return;
  if (runtimeBindingKey(host.getSnapshot().workspace) !== binding) return;
  if (failed) state.runtimeModelFailures.add(binding);
  else state.runtimeModelFailures.delete(binding);
  host.patch({});
}

export async function detectRuntimes(host: ModelHost): Promise<void> {
  const binding = runtimeBindingKey(host.getSnapshot().workspace);
  const serial = noteModelRequest(host, binding);
  const epoch = host.epoch;
  try {
    await host.workspaceRequest("workspace.runtime.detect");
    await host.refresh();
  } catch (failure) {
    if (host.epoch === epoch) settleModelRequest(host, binding, serial, true);
    throw failure;
  }
}

export async function codexLoginInstructions(host: ModelHost): Promise<LoginGuidance> {
  return readLoginGuidance(await host.workspaceRequest("workspace.runtime.loginInstructions", { runtimeId: "codex" }));
}

export async function registerLocalRuntime(
  host: ModelHost,
  runtimeId: string,
  fingerprint: string,
  workspaceId: string,
  generation: string,
  loginSource: unknown,
): Promise<void> {
  if (!isLoginSource(loginSource)) throw new MessageKeyError(NOTICE.invalidView);
  if (!onScope(host, workspaceId, generation)) throw new MessageKeyError(SETTINGS_NOTICE.localConfirmationExpired);
  await host.workspaceRequest("workspace.runtime.registerLocal", { runtimeId, fingerprint, approved: true, loginSource });
  await host.refresh();
}

export async function listRuntimeModels(host: ModelHost, runtimeId: string): Promise<RuntimeModels> {
  const view = host.getSnapshot().workspace;
  const ofSelected = selectedAgent(view)?.runtime?.id === runtimeId;
  const binding = ofSelected ? runtimeBindingKey(view) : "";
  const serial = noteModelRequest(host, binding);
  let models: RuntimeModels | null;
  try {
    models = readRuntimeModels(await host.workspaceRequest("workspace.runtime.listModels", { runtimeId }), runtimeId);
  } catch (failure) {
    settleModelRequest(host, binding, serial, true);
    throw failure;
  }
  if (!models) throw new MessageKeyError(NOTICE.invalidView);
  settleModelRequest(host, binding, serial, models.models.length === 0);
  return models;
}

export async function selectRuntimeModel(
  host: ModelHost,
  runtimeId: string,
  modelId: string,
  expectedRevision: number,
  effort?: string,
): Promise<void> {
  await host.workspaceRequest("workspace.runtime.selectModel", {
    runtimeId,
    modelId,
    expectedRevision,
    ...(effort === undefined ? {} : { effort }),
  });
  await host.refresh();
}

export async function runtimeFormOptions(host: ModelHost, runtimeId: string, agentId?: string): Promise<RuntimeFormOptions> {
  if (!host.has(CAPABILITY.runtimeForm)) throw new MessageKeyError(SETTINGS_NOTICE.runtimeFormUpgrade);
  const answer = await host.workspaceRequest("workspace.runtime.formOptions", {
    runtimeId,
    ...(agentId === undefined ? {} : { agentId }),
  });
  const options = readRuntimeFormOptions(answer, runtimeId);
  if (!options) throw new MessageKeyError(NOTICE.invalidView);
  return options;
}

export async function proposeRuntime(host: ModelHost, runtimeId: string): Promise<RuntimeProposal> {
  const view = host.getSnapshot().workspace;
  if (!view) throw new MessageKeyError(NOTICE.selectWorkspace);
  const epoch = host.epoch;
  let proposal: unknown;
  try {
    proposal = await host.workspaceRequest("workspace.runtime.propose", { runtimeId });
  } catch (failure) {
    if (failure instanceof MessageKeyError && failure.messageKey === NOTICE.scopeChanged) {
      throw new MessageKeyError(SETTINGS_NOTICE.installViewChanged);
    }
    throw failure;
  }
  if (host.epoch !== epoch) throw new MessageKeyError(SETTINGS_NOTICE.installViewChanged);
  const proposalId = (proposal as { id?: unknown } | null)?.id;
  if (typeof proposalId !== "string" || proposalId === "") throw new MessageKeyError(NOTICE.invalidView);
  return { workspaceId: view.workspaceId, resourceGeneration: view.resourceGeneration, epoch, proposal, proposalId };
}

export async function approveRuntime(
  host: ModelHost,
  proposal: RuntimeProposal,
  approved: boolean,
  loginSource: unknown,
): Promise<void> {
  if (!isLoginSource(loginSource)) throw new MessageKeyError(NOTICE.invalidView);
  if (!onScope(host, proposal.workspaceId, proposal.resourceGeneration) || host.epoch !== proposal.epoch) {
    throw new MessageKeyError(SETTINGS_NOTICE.installScopeMismatch);
  }
  await host.workspaceRequest("workspace.runtime.approve", { proposalId: proposal.proposalId, approved, loginSource });
  await host.refresh();
}

export async function cancelRuntime(host: ModelHost, operationId: string): Promise<void> {
  if (!host.getSnapshot().workspace) return;
  await host.workspaceRequest("workspace.runtime.cancel", { operationId });
  await host.refresh();
}

export async function runtimeProxy(host: ModelHost, workspaceId: string, generation: string): Promise<RuntimeProxySettings> {
  if (!onScope(host, workspaceId, generation)) throw new MessageKeyError(NOTICE.scopeChanged);
  return readRuntimeProxy(await host.workspaceRequest("workspace.runtime.proxy.get"), workspaceId, generation);
}

export async function saveRuntimeProxy(
  host: ModelHost,
  proxyUrl: string,
  expectedRevision: number,
  workspaceId: string,
  generation: string,
): Promise<RuntimeProxySettings> {
  if (!onScope(host, workspaceId, generation)) throw new MessageKeyError(NOTICE.scopeChanged);
  const origin = proxyOrigin(proxyUrl);
  const answer = await host.workspaceRequest("workspace.runtime.proxy.set", { proxyUrl: origin, expectedRevision });
  return readRuntimeProxy(answer, workspaceId, generation);
}

// The mark of a runtime change in progress for a colleague of the current
// view; for the selected colleague it is the conversation key.
export function runtimeChangeKey(host: ModelHost, agentId: string): string {
  const view = host.getSnapshot().workspace;
  return view ? JSON.stringify([view.workspaceId, view.resourceGeneration, agentId]) : "";
}
