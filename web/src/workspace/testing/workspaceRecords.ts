// A small valid Workspace as the Core would describe it.

import { AG, GEN, SESSION, WS } from "./runRecords";

export const WS_2 = "ws_99999999-9999-4999-8999-999999999999";
export const AG_2 = "ag_22222222-aaaa-4aaa-8aaa-222222222222";
export const AG_3 = "ag_33333333-aaaa-4aaa-8aaa-333333333333";
export const GEN_2 = "77777777-7777-4777-8777-777777777777";
export { PRODUCTION_CONNECTION as CONNECTION, TOKEN } from "./coreHarness";

export const PRODUCTION = { syntheticOnly: false, executionMode: "workspace" } as const;

export function directory(change: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    ...PRODUCTION,
    revision: 3,
    activeWorkspaceId: WS,
    workspaces: [
      { workspaceId: WS, active: true, label: "Studio", role: "owner" },
      { workspaceId: WS_2, active: true, label: "Research", role: "owner" },
    ],
    ...change,
  };
}

export function agent(agentId: string, displayName: string, kind = "colleague"): Record<string, unknown> {
  return {
    agentId,
    kind,
    state: "active",
    configRevision: 1,
    agentEpoch: 1,
    runtime: { id: "codex", available: true },
    permissionTier: "controlled",
    identity: { displayName },
  };
}

export function conversation(change: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    sessionId: SESSION,
    runId: null,
    taskId: null,
    revision: 4,
    state: "idle",
    blockReason: null,
    history: [
      { role: "user", content: "Draft the launch note" },
      { role: "assistant", text: "Here is a first draft." },
    ],
    pendingQuestion: null,
    pendingInteractions: [],
    resumeAdmission: { allowed: true, reason: null },
    ...change,
  };
}

export function view(change: Record<string, unknown> = {}): Record<string, unknown> {
  const selectedAgentId = (change.selectedAgentId as string | undefined) ?? AG;
  return {
    ...PRODUCTION,
    workspaceId: WS,
    resourceGeneration: GEN,
    selectedAgentId,
    agents: [agent(AG, "Tavo", "main"), agent(AG_2, "Mira"), agent(AG_3, "Jun")],
    conversation: conversation(),
    connections: { revision: 1, defaultConnectionId: "conn-1", connections: [{ id: "conn-1" }] },
    approvals: [],
    runtimeOptions: [{ id: "codex", available: true }],
    ...change,
  };
}
