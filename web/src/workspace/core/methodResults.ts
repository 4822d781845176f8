import { isWorkspaceId } from "./ids";
import { isBoolean, isCount, isNonEmptyString, isObject, isString, isStringList, optional, readList } from "../../lib/json";

// Results of single methods whose relied-on fields are small enough to check here.

export function readCreatedWorkspace(result: unknown): { readonly workspaceId: string } | null {
  return isObject(result) && isWorkspaceId(result.workspaceId) ? { workspaceId: result.workspaceId } : null;
}

export function readActivity(result: unknown): { readonly running: boolean } | null {
  return isObject(result) && isBoolean(result.running) ? { running: result.running } : null;
}

export function readUpdateLease(result: unknown): { readonly id: string } | null {
  return isObject(result) && isNonEmptyString(result.id) ? { id: result.id } : null;
}

// Answer of send, resume and answer: the run they started, when the Core says.
export function readRunStart(result: unknown): { readonly runId?: string } | null {
  if (!isObject(result) || !optional(result.runId, isNonEmptyString)) return null;
  return result.runId === undefined ? {} : { runId: result.runId };
}

// A new native session must echo our request and move the native revision on;
// anything else cannot be told apart from an answer to some other request.
export function readNativeSessionReset(
  result: unknown,
  requestId: string,
  previousRevision: number,
): { readonly requestId: string; readonly revision: number } | null {
  if (!isObject(result) || result.requestId !== requestId) return null;
  if (!isCount(result.revision) || result.revision <= previousRevision) return null;
  return { requestId, revision: result.revision };
}

export interface ModelChoice {
  readonly id: string;
  readonly label: string;
  readonly supportedReasoningEfforts?: readonly string[];
}

export interface ConnectionModels {
  readonly connectionId: string;
  readonly source: "live" | "documented";
  readonly revision: number;
  readonly models: readonly ModelChoice[];
  readonly selectedModelId?: string | null;
  readonly selectedEffort?: string | null;
}

function readModelChoice(value: unknown): ModelChoice | null {
  if (!isObject(value) || !isString(value.id) || !isString(value.label)) return null;
  if (!optional(value.supportedReasoningEfforts, isStringList)) return null;
  return value as unknown as ModelChoice;
}

export function readConnectionModels(result: unknown, connectionId: string): ConnectionModels | null {
  if (!isObject(result) || result.connectionId !== connectionId) return null;
  const { source, revision } = result;
  if ((source !== "live" && source !== "documented") || !isCount(revision)) return null;
  const models = readList(result.models, readModelChoice);
  if (!models) return null;
  const selection = (value: unknown) => (typeof value === "string" ? value : null);
  return { connectionId, source, revision, models, selectedModelId: selection(result.selectedModelId), selectedEffort: selection(result.selectedEffort) };
}

export interface LoginInstructions {
  readonly runtimeId: "codex";
  readonly shell: "posix" | "powershell";
  readonly command: string;
}

export function readLoginInstructions(result: unknown): LoginInstructions | null {
  if (!isObject(result) || result.runtimeId !== "codex" || !isString(result.command)) return null;
  const { shell } = result;
  return shell === "posix" || shell === "powershell" ? { runtimeId: "codex", shell, command: result.command } : null;
}
