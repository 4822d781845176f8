// How a colleague invitation that a tool settled ended, read from the
// "agent_create" tool's result.

import { isObject, type JsonObject } from "../../../lib/json";

export type SettleState = "created" | "declined" | "expired" | "aborted";

export interface AgentCreateSettle {
  readonly state: SettleState;
  readonly name: string;
  // Empty when the result names no colleague to open.
  readonly agentId: string;
}

const CLOSED_STATES: readonly string[] = ["declined", "expired", "aborted"];

const objectAt = (record: unknown, key: string): JsonObject | null => {
  const value = isObject(record) ? record[key] : undefined;
  return isObject(value) ? value : null;
};

const nameOf = (record: JsonObject | null): string => {
  const value = record?.displayName;
  return typeof value === "string" ? value.trim() : "";
};

export function parseAgentCreateSettle(content: unknown): AgentCreateSettle | null {
  if (typeof content !== "string") return null;
  let result: unknown;
  try {
    result = JSON.parse(content);
  } catch {
    return null;
  }
  if (!isObject(result)) return null;
  const agent = objectAt(result, "agent");
  if (result.created === true) {
    const name = nameOf(objectAt(agent, "identity"));
    const agentId = agent?.agentId ?? "";
    const settled = result.humanConfirmed === true && result.approvalState === "consumed" && typeof agentId === "string";
    return settled && name !== "" ? { state: "created", name, agentId: agentId as string } : null;
  }
  if (result.created === false && CLOSED_STATES.includes(result.approvalState as string)) {
    const name = [nameOf(objectAt(agent, "profile")), nameOf(objectAt(result, "draft")), nameOf(result)].find((text) => text !== "") ?? "";
    return { state: result.approvalState as SettleState, name, agentId: "" };
  }
  return null;
}
