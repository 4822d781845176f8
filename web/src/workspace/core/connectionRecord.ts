import { isConnectionToken } from "./ids";
import { isBoolean, isIntegerIn, isObject, isString } from "../../lib/json";

export type ExecutionMode = "workspace" | "ouq-wkrw-nwp" | "synthetic";

// The answer of the native `workspace_connection` command.
export interface WorkspaceDevConnection {
  readonly port: number;
  readonly token: string;
  readonly instanceId: string;
  readonly root: string;
  readonly syntheticOnly: boolean;
  readonly executionMode?: ExecutionMode;
}

// production: the real Workspace; realKey: an isolated acceptance Workspace
// with real model keys; synthetic: no outside model calls at all.
export type ConnectionMode = "production" | "realKey" | "synthetic";

export function modeOf(syntheticOnly: unknown, executionMode: unknown): ConnectionMode | null {
  if (syntheticOnly === false && executionMode === "workspace") return "production";
  if (syntheticOnly === false && executionMode === "ouq-wkrw-nwp") return "realKey";
  if (syntheticOnly === true && (executionMode === undefined || executionMode === null || executionMode === "synthetic")) {
    return "synthetic";
  }
  return null;
}

export function readWorkspaceDevConnection(value: unknown): WorkspaceDevConnection | null {
  if (!isObject(value)) return null;
  const { port, token, instanceId, root, syntheticOnly, executionMode } = value;
  if (!isIntegerIn(port, 1, 65535) || !isConnectionToken(token)) return null;
  if (!isString(instanceId) || instanceId.length !== 36 || !isString(root) || !isBoolean(syntheticOnly)) return null;
  if (modeOf(syntheticOnly, executionMode) === null) return null;
  const record: WorkspaceDevConnection = { port, token, instanceId, root, syntheticOnly };
  return isString(executionMode) ? { ...record, executionMode: executionMode as ExecutionMode } : record;
}

export function endpointFor(record: WorkspaceDevConnection): string {
  return `ws://127.0.0.1:${record.port}`;
}
