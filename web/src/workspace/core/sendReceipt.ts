import { isAgentId, isLowerUuid, isWorkspaceId } from "./ids";
import { isNonEmptyString, isObject, nullable } from "../../lib/json";

export interface SendReceipt {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly agentId: string;
  readonly requestId: string;
  readonly state: "accepted" | "rejected" | "unknown";
  readonly runId?: string | null;
}

export function readSendReceipt(value: unknown): SendReceipt | null {
  if (!isObject(value)) return null;
  const { workspaceId, resourceGeneration, agentId, requestId, state, runId } = value;
  const valid =
    isWorkspaceId(workspaceId) &&
    isNonEmptyString(resourceGeneration) &&
    isAgentId(agentId) &&
    isLowerUuid(requestId) &&
    (state === "accepted" || state === "rejected" || state === "unknown") &&
    (state === "accepted" ? isNonEmptyString(runId) : nullable(runId, isNonEmptyString));
  return valid ? (value as unknown as SendReceipt) : null;
}
