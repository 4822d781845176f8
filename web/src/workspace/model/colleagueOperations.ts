// A colleague's runtime, permission tier, archive state and persona. Each
// change names the colleague's configuration revision and agent epoch, and
// a runtime change holds the composer until it ends, whatever its outcome.

import { readArchiveResult, readArchiveStatus, type ArchiveResult, type ArchiveStatus } from "../core/archiveRecords";
import { CAPABILITY } from "../core/capabilities";
import { MessageKeyError } from "../core/errors";
import { isObject, isString } from "../../lib/json";
import { UNPROTECTED_PLATFORM, type PermissionTier, type RuntimePlatform } from "../core/runtimePlatform";
import type { AgentRecord } from "../core/workspaceView";
import { conversationKey } from "./keys";
import { recoveryIdentity } from "./runs/recoveryIdentity";
import type { ModelHost } from "./modelHost";
import { NOTICE, SETTINGS_NOTICE } from "./notices";
import { runtimeChangeKey } from "./runtimeOperations";
import { isActive } from "./sendRoad";

export type Restart = "keep" | "fresh";

export interface RuntimeForm {
  readonly runtimeId: string;
  readonly confirm?: unknown;
  readonly model?: unknown;
}

export interface RuntimeFormResult {
  readonly applied: readonly ("confirm" | "runtime" | "model")[];
  readonly failed?: { readonly step: string; readonly message: string; readonly data?: Readonly<Record<string, unknown>> };
}

type Guarded = AgentRecord & { readonly configRevision: string | number; readonly agentEpoch: number };

const APPLIED_STEPS = ["confirm", "runtime", "model"];

function guarded(agent: AgentRecord): agent is Guarded {
  return agent.configRevision !== undefined && agent.agentEpoch !== undefined;
}

function guards(agent: Guarded) {
  return { agentId: agent.agentId, configRevision: agent.configRevision, agentEpoch: agent.agentEpoch };
}

// Linux has no system write protection: without the client's description
// only the controlled tier is offered.
export function runtimePlatform(host: ModelHost): RuntimePlatform {
  return host.client.runtimePlatform?.() ?? UNPROTECTED_PLATFORM;
}

function freshRestartAllowed(host: ModelHost, agentId: string): boolean {
  const snapshot = host.getSnapshot();
  const view = snapshot.workspace;
  if (!view || view.selectedAgentId !== agentId) return false;
  const { conversation } = view;
  return (
    !host.conversations.pendingSends.has(conversationKey(view)) &&
    !snapshot.sending &&
    !snapshot.pendingUnknown &&
    !isActive(conversation) &&
    !conversation.pendingQuestion &&
    (conversation.pendingInteractions ?? []).length === 0
  );
}

// Clears the colleague's conversation on this desk only; the Core keeps it.
function resetDeskSession(host: ModelHost, agentId: string): void {
  const view = host.getSnapshot().workspace;
  if (!view) return;
  const key = conversationKey(view);
  const epoch = host.epoch;
  const { conversation } = view;
  const state = host.conversations;
  const offset = conversation.history.length;
  state.drafts.delete(key);
  state.localHistoryStarts.set(key, {
    sessionId: conversation.sessionId ?? null,
    offset,
    boundary: offset === 0 ? "" : JSON.stringify(conversation.history[offset - 1]),
  });
  const identity = recoveryIdentity(conversation);
  if (identity !== null) state.dismissedRecovery.set(key, identity);
  host.invalidateOverview(agentId);
  if (host.epoch === epoch && host.key() === key) {
    host.patch({ draft: "", localHistoryStart: offset, dismissedRecoveryIdentity: identity });
  }
}

// Marks a runtime change for the agent while `work` runs; the mark always goes.
async function withRuntimeChange<T>(host: ModelHost, agentId: string, work: () => Promise<T>): Promise<T> {
  const mark = runtimeChangeKey(host, agentId);
  const changes = host.conversations.runtimeChanges;
  if (mark === "" || changes.has(mark)) throw new MessageKeyError(NOTICE.scopeChanged);
  changes.add(mark);
  host.patch({});
  try {
    return await work();
  } finally {
    changes.delete(mark);
    host.patch({});
  }
}

function checkRestart(host: ModelHost, agent: Guarded, runtimeChanges: boolean, restart: unknown): void {
  const view = host.getSnapshot().workspace;
  const resetting = view !== null && host.conversations.nativeResets.has(conversationKey(view));
  const badRestart = restart !== "keep" && restart !== "fresh";
  const freshRefused = restart === "fresh" && runtimeChanges && !freshRestartAllowed(host, agent.agentId);
  if (!view || resetting || badRestart || freshRefused) throw new MessageKeyError(NOTICE.scopeChanged);
}

async function refreshIfCurrent(host: ModelHost, epoch: number, key: string): Promise<boolean> {
  if (host.epoch !== epoch || host.key() !== key) return false;
  await host.refresh();
  return true;
}

function readFailedStep(value: unknown): RuntimeFormResult["failed"] | undefined {
  if (!isObject(value) || !isString(value.message)) return undefined;
  return {
    step: String(value.step),
    message: value.message,
    ...(isObject(value.data) ? { data: value.data } : {}),
  };
}

export async function applyRuntimeForm(
  host: ModelHost,
  agent: AgentRecord,
  form: RuntimeForm,
  restart: Restart = "keep",
): Promise<RuntimeFormResult> {
  if (!host.has(CAPABILITY.runtimeForm)) throw new MessageKeyError(SETTINGS_NOTICE.runtimeFormUpgrade);
  if (!guarded(agent) || (restart !== "keep" && restart !== "fresh")) throw new MessageKeyError(NOTICE.invalidView);
  checkRestart(host, agent, form.runtimeId !== agent.runtime?.id, restart);
  const epoch = host.epoch;
  const key = host.key();
  return withRuntimeChange(host, agent.agentId, async () => {
    const answer = await host.workspaceRequest("workspace.agents.applyRuntimeForm", {
      ...guards(agent),
      runtimeId: form.runtimeId,
      ...(form.confirm === undefined ? {} : { confirm: form.confirm }),
      ...(form.model === undefined ? {} : { model: form.model }),
    });
    const applied = isObject(answer) ? answer.applied : undefined;
    if (!Array.isArray(applied) || !applied.every((step) => APPLIED_STEPS.includes(step as string))) {
      throw new MessageKeyError(NOTICE.invalidView);
    }
    if (applied.includes("runtime") && restart === "fresh") resetDeskSession(host, agent.agentId);
    host.invalidateOverview(agent.agentId);
    await refreshIfCurrent(host, epoch, key);
    const failed = readFailedStep((answer as { failed?: unknown }).failed);
    return { applied: applied as RuntimeFormResult["applied"], ...(failed ? { failed } : {}) };
  });
}

export async function setAgentPermissionTier(host: ModelHost, agent: AgentRecord, tier: PermissionTier): Promise<void> {
  if (!host.has(CAPABILITY.runtimePermissions)) throw new MessageKeyError(SETTINGS_NOTICE.permissionsUpgrade);
  if (!guarded(agent) || (tier !== "full-protected" && tier !== "controlled")) throw new MessageKeyError(NOTICE.invalidView);
  if (!runtimePlatform(host).permissionTiers.includes(tier)) throw new MessageKeyError(SETTINGS_NOTICE.permissionsUnavailableHere);
  const snapshot = host.getSnapshot();
  const view = snapshot.workspace;
  const listed = view?.agents.find((entry) => entry.agentId === agent.agentId);
  const busy =
    !view ||
    !listed ||
    listed.configRevision !== agent.configRevision ||
    listed.agentEpoch !== agent.agentEpoch ||
    isActive(view.conversation) ||
    snapshot.sending ||
    snapshot.pendingUnknown;
  if (busy) throw new MessageKeyError(SETTINGS_NOTICE.permissionsBusy);
  const epoch = host.epoch;
  const key = host.key();
  await withRuntimeChange(host, agent.agentId, async () => {
    await host.workspaceRequest("workspace.agents.setPermissionTier", { ...guards(agent), permissionTier: tier });
    host.invalidateOverview(agent.agentId);
    if (!(await refreshIfCurrent(host, epoch, key))) return;
    const now = host.getSnapshot().workspace?.agents.find((entry) => entry.agentId === agent.agentId);
    if (now?.permissionTier !== tier) throw new MessageKeyError(NOTICE.invalidView);
  });
}

export async function setAgentRuntime(host: ModelHost, agent: AgentRecord, runtimeId: string, restart: Restart = "keep"): Promise<void> {
  if (!guarded(agent)) throw new MessageKeyError(NOTICE.invalidView);
  checkRestart(host, agent, true, restart);
  const epoch = host.epoch;
  const key = host.key();
  await withRuntimeChange(host, agent.agentId, async () => {
    await host.workspaceRequest("workspace.agents.setRuntime", { ...guards(agent), runtimeId });
    if (restart === "fresh") resetDeskSession(host, agent.agentId);
    if (!(await refreshIfCurrent(host, epoch, key))) return;
    const now = host.getSnapshot().workspace?.agents.find((entry) => entry.agentId === agent.agentId);
    if (now?.runtime?.id !== runtimeId) throw new MessageKeyError(NOTICE.invalidView);
  });
}

function archiveScope(host: ModelHost, agent: Guarded) {
  const view = host.getSnapshot().workspace!;
  return { workspaceId: view.workspaceId, resourceGeneration: view.resourceGeneration, ...guards(agent) };
}

function moved(host: ModelHost, epoch: number, workspaceId: string, generation: string): boolean {
  const view = host.getSnapshot().workspace;
  return host.epoch !== epoch || view?.workspaceId !== workspaceId || view.resourceGeneration !== generation;
}

export async function agentArchiveStatus(host: ModelHost, agent: AgentRecord): Promise<ArchiveStatus> {
  const view = host.getSnapshot().workspace;
  const fits = view && host.has(CAPABILITY.agentsArchive) && agent.kind === "colleague" && agent.state === "active" && guarded(agent);
  if (!fits || !guarded(agent)) throw new MessageKeyError(NOTICE.invalidView);
  const scope = archiveScope(host, agent);
  const epoch = host.epoch;
  const answer = await host.workspaceRequest("workspace.agents.archiveStatus", guards(agent));
  if (moved(host, epoch, scope.workspaceId, scope.resourceGeneration)) throw new MessageKeyError(NOTICE.scopeChanged);
  const status = readArchiveStatus(answer, scope);
  if (!status) throw new MessageKeyError(NOTICE.invalidView);
  return status;
}

export async function setAgentArchived(
  host: ModelHost,
  agent: AgentRecord,
  archived: boolean,
  status?: ArchiveStatus,
): Promise<ArchiveResult> {
  const view = host.getSnapshot().workspace;
  if (!view || !host.has(CAPABILITY.agentsArchive) || !guarded(agent) || agent.kind === "main") {
    throw new MessageKeyError(NOTICE.invalidView);
  }
  const scope = archiveScope(host, agent);
  if (status) {
    const same =
      archived &&
      status.workspaceId === scope.workspaceId &&
      status.resourceGeneration === scope.resourceGeneration &&
      status.agentId === agent.agentId &&
      status.configRevision === agent.configRevision &&
      status.agentEpoch === agent.agentEpoch;
    if (!same) throw new MessageKeyError(NOTICE.scopeChanged);
  }
  const epoch = host.epoch;
  const answer = await host.workspaceRequest("workspace.agents.setArchived", {
    ...guards(agent),
    archived,
    ...(status ? { confirmedRunIds: status.runs.map((run) => run.runId) } : {}),
  });
  if (moved(host, epoch, scope.workspaceId, scope.resourceGeneration)) throw new MessageKeyError(NOTICE.scopeChanged);
  const result = readArchiveResult(answer, agent, archived);
  if (!result) throw new MessageKeyError(NOTICE.invalidView);
  const main = view.agents.find((entry) => entry.kind === "main");
  if (archived && view.selectedAgentId === agent.agentId && main) await host.selectAgent(main.agentId);
  else await host.refresh();
  const now = host.getSnapshot().workspace;
  if (now?.workspaceId !== scope.workspaceId || now.resourceGeneration !== scope.resourceGeneration) {
    throw new MessageKeyError(NOTICE.scopeChanged);
  }
  return result;
}

export async function updateAgentPersona(host: ModelHost, agent: AgentRecord, profile: unknown): Promise<void> {
  if (!guarded(agent)) throw new MessageKeyError(NOTICE.invalidView);
  await host.workspaceRequest("workspace.agents.updatePersona", { ...guards(agent), input: { profile } });
  await host.refresh();
}
