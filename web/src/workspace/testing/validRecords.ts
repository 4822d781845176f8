// Small valid records, one of each kind, for tests that break them on purpose.

export const UUID = "0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
export const OTHER_UUID = "9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d";
export const WORKSPACE_ID = `ws_${UUID}`;
export const AGENT_ID = `ag_${UUID}`;
export const MEDIA_ID = "ab".repeat(32);

export function validPreview(): Record<string, unknown> {
  return {
    schemaVersion: 1,
    workspaceId: WORKSPACE_ID,
    resourceGeneration: UUID,
    agentId: AGENT_ID,
    sessionId: UUID,
    runId: OTHER_UUID,
    attemptId: UUID,
    historyStart: 0,
    requestId: OTHER_UUID,
    nativeTurnId: "turn_1.a:b-c",
    itemId: "0",
    seq: 1,
    text: "Line one\n\tLine two\r\n",
    draft: true,
    evidenceVerified: false,
  };
}

export function validDirectory(): Record<string, unknown> {
  return {
    syntheticOnly: false,
    executionMode: "workspace",
    revision: 4,
    activeWorkspaceId: WORKSPACE_ID,
    workspaces: [
      { workspaceId: WORKSPACE_ID, active: true, label: "Home", role: "owner", labelSource: "user" },
      { workspaceId: `ws_${OTHER_UUID}`, active: false, label: "" },
    ],
  };
}

export function validAgent(): Record<string, unknown> {
  return {
    agentId: AGENT_ID,
    kind: "main",
    state: "active",
    configRevision: 3,
    agentEpoch: 1,
    runtime: { id: "pi", available: true, label: "Pi" },
    permissionTier: "controlled",
    identity: { displayName: "Tavo" },
  };
}

export function validConversation(): Record<string, unknown> {
  return {
    sessionId: UUID,
    runId: null,
    taskId: "task-1",
    revision: 12,
    state: "idle",
    blockReason: null,
    history: [
      { role: "user", content: "hello", createdAt: "2026-01-01T00:00:00.000Z" },
      { role: "assistant", text: "hi", tools: ["read"] },
      { role: "tool", results: [] },
    ],
    pendingQuestion: null,
    pendingInteractions: [{ kind: "ask_user_question", delivery: "async", requestId: "req-1" }],
    resumeAdmission: { allowed: true, reason: null },
    nativeSession: { runtimeId: "pi", revision: 2, lastResetRequestId: null },
    runtimeStages: [],
    messageTimings: [],
    contextCompactions: [],
  };
}

export function validView(): Record<string, unknown> {
  return {
    syntheticOnly: false,
    executionMode: "workspace",
    workspaceId: WORKSPACE_ID,
    resourceGeneration: "gen-7",
    selectedAgentId: AGENT_ID,
    agents: [validAgent(), { agentId: `ag_${OTHER_UUID}`, kind: "colleague", state: "archived" }],
    conversation: validConversation(),
    connections: { revision: 2, defaultConnectionId: "conn-1", connections: [{ id: "conn-1", status: "active" }] },
    approvals: [{ id: "appr-1", kind: "agent_create" }, { id: "appr-2" }],
    runtimeOptions: [{ id: "pi", available: true }],
    inheritance: { state: "pending" },
    label: "Home",
  };
}

export function validReceipt(): Record<string, unknown> {
  return {
    workspaceId: WORKSPACE_ID,
    resourceGeneration: "gen-7",
    agentId: AGENT_ID,
    requestId: UUID,
    state: "accepted",
    runId: OTHER_UUID,
  };
}
