// Channel records as the Core would answer them, for the channel model's tests.

import { AG, GEN, WS } from "./runRecords";
import { AG_2, AG_3 } from "./workspaceRecords";

export const CH = "c1a2b3c4-0000-4000-8000-000000000001";
export const CH_2 = "c1a2b3c4-0000-4000-8000-000000000002";
export const MEMBERS = [AG_2, AG_3];

type Fields = Record<string, unknown>;

export function channelEntry(change: Fields = {}): Fields {
  return { id: CH, name: "Launch", memberIds: [...MEMBERS], ...change };
}

export function catalog(change: Fields = {}, channels: Fields[] = [channelEntry(), channelEntry({ id: CH_2, name: "Research" })]): Fields {
  return { workspaceId: WS, resourceGeneration: GEN, revision: 2, channels, ...change };
}

export function userMessage(turnId: string, text: string, id = `m-${turnId}`): Fields {
  return { id, turnId, agentId: null, displayName: "You", message: { role: "user", content: text } };
}

export function replyMessage(turnId: string, agentId: string, text: string, id = `r-${turnId}-${agentId}`): Fields {
  return { id, turnId, agentId, displayName: agentId === AG_2 ? "Mira" : "Jun", message: { role: "assistant", text } };
}

export function reply(agentId: string, state = "passed", change: Fields = {}): Fields {
  const passed = state === "passed" ? { passedBy: "prefilter", passReason: "role_unrelated" } : {};
  return { agentId, displayName: agentId === AG_2 ? "Mira" : "Jun", state, ...passed, ...change };
}

export function channelConversation(change: Fields = {}, channel: Fields = channelEntry()): Fields {
  return {
    workspaceId: WS,
    resourceGeneration: GEN,
    channel,
    revision: 5,
    state: "idle",
    messages: [],
    turns: [],
    approvals: [],
    ...change,
  };
}

export function queued(pendingCount: number, change: Fields = {}): Fields {
  return channelConversation({ pendingCount, queueNeedsResume: false, ...change });
}

export function acceptance(params: Fields, change: Fields = {}): Fields {
  return {
    workspaceId: WS,
    resourceGeneration: GEN,
    channelId: params.channelId,
    requestId: params.requestId,
    accepted: true,
    ...change,
  };
}

export function receipt(params: Fields, state: string): Fields {
  return { workspaceId: WS, resourceGeneration: GEN, channelId: params.channelId, requestId: params.requestId, state };
}

export function question(agentId: string, questionId: string, change: Fields = {}): Fields {
  return {
    agentId,
    displayName: agentId === AG_2 ? "Mira" : "Jun",
    conversation: { pendingQuestion: { id: questionId, prompt: "Which date?" }, ...change },
  };
}

export const autonomy = (change: Fields = {}): Fields => ({ schemaVersion: 1, mode: "mention", mutedAgentIds: [], cooldownMs: 600000, ...change });

export { AG, GEN, WS };
