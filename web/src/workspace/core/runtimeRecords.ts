// Answers about local agent runtimes: their model lists, the runtime form,
// the runtime proxy and the Codex login guidance.

import { isBoolean, isCount, isObject, isString, isStringList, optional, readList } from "../../lib/json";

export const LOGIN_GUIDANCE_INVALID = "Invalid private Codex login guidance";
export const PROXY_SETTINGS_INVALID = "Invalid runtime proxy settings";
export const PROXY_INVALID = "Invalid runtime proxy";

export interface RuntimeModelChoice {
  readonly id: string;
  readonly label: string;
  readonly supportedReasoningEfforts?: readonly string[];
  readonly defaultReasoningEffort?: string;
}

export interface RuntimeModels {
  readonly runtimeId: string;
  readonly source?: "live" | "documented";
  readonly revision: number;
  readonly models: readonly RuntimeModelChoice[];
  readonly selectedModelId?: string | null;
  readonly selectedEffort?: string | null;
}

function readRuntimeModel(value: unknown): RuntimeModelChoice | null {
  const valid =
    isObject(value) &&
    isString(value.id) &&
    isString(value.label) &&
    optional(value.supportedReasoningEfforts, isStringList) &&
    optional(value.defaultReasoningEffort, isString);
  return valid ? (value as unknown as RuntimeModelChoice) : null;
}

export function readRuntimeModels(value: unknown, runtimeId: string): RuntimeModels | null {
  if (!isObject(value) || value.runtimeId !== runtimeId || !isCount(value.revision)) return null;
  if (value.source !== undefined && value.source !== "live" && value.source !== "documented") return null;
  if (value.selectedEffort !== undefined && value.selectedEffort !== null && !isString(value.selectedEffort)) return null;
  const models = readList(value.models, readRuntimeModel);
  return models ? ({ ...value, models } as unknown as RuntimeModels) : null;
}

export type RuntimeUse = "ready" | "confirm_first_use" | "confirm_update" | "unavailable" | "detecting";

export interface RuntimeFormOptions {
  readonly runtimeId: string;
  readonly use: RuntimeUse;
  readonly version: string | null;
  readonly path: string | null;
  readonly fingerprint: string | null;
  readonly defaultModelId: string | null;
  readonly modelSource: "live" | "official" | "engine_default" | "none";
  readonly effortSupported: boolean;
  readonly revision: number;
  readonly models: readonly RuntimeModelChoice[];
  readonly selected: { readonly modelId: string | null; readonly effort: string | null } | null;
  readonly sharedWith: readonly { readonly agentId: string; readonly displayName: string }[];
}

const USES: readonly string[] = ["ready", "confirm_first_use", "confirm_update", "unavailable", "detecting"];
const MODEL_SOURCES: readonly string[] = ["live", "official", "engine_default", "none"];
const isNullableString = (value: unknown) => value === null || isString(value);

function readFormModel(value: unknown): RuntimeModelChoice | null {
  const valid = isObject(value) && isString(value.id) && isString(value.label) && optional(value.supportedReasoningEfforts, isStringList);
  return valid ? (value as unknown as RuntimeModelChoice) : null;
}

function isSelection(value: unknown): boolean {
  return value === null || (isObject(value) && isNullableString(value.modelId) && isNullableString(value.effort));
}

function readSharer(value: unknown) {
  return isObject(value) && isString(value.agentId) && isString(value.displayName)
    ? (value as unknown as RuntimeFormOptions["sharedWith"][number])
    : null;
}

export function readRuntimeFormOptions(value: unknown, runtimeId: string): RuntimeFormOptions | null {
  if (!isObject(value) || value.runtimeId !== runtimeId) return null;
  const v = value;
  const valid =
    USES.includes(v.use as string) &&
    isNullableString(v.version) &&
    isNullableString(v.path) &&
    isNullableString(v.fingerprint) &&
    isNullableString(v.defaultModelId) &&
    MODEL_SOURCES.includes(v.modelSource as string) &&
    isBoolean(v.effortSupported) &&
    isCount(v.revision) &&
    isSelection(v.selected);
  if (!valid) return null;
  const models = readList(v.models, readFormModel, 256);
  const sharedWith = readList(v.sharedWith, readSharer);
  return models && sharedWith ? ({ ...v, models, sharedWith } as unknown as RuntimeFormOptions) : null;
}

export interface LoginGuidance {
  readonly runtimeId: "codex";
  readonly shell: "posix" | "powershell";
  readonly command: string;
}

// A command with a line break could run more than the user reads.
export function readLoginGuidance(value: unknown): LoginGuidance {
  const valid =
    isObject(value) &&
    value.runtimeId === "codex" &&
    (value.shell === "posix" || value.shell === "powershell") &&
    isString(value.command) &&
    value.command.trim() !== "" &&
    value.command.length <= 32_768 &&
    !/[\r\n\0]/.test(value.command);
  if (!valid) throw new Error(LOGIN_GUIDANCE_INVALID);
  return { runtimeId: "codex", shell: value.shell as LoginGuidance["shell"], command: value.command as string };
}

// The proxy as an origin, or null for none. Throws for anything that could
// carry a credential, a path or a second meaning.
export function proxyOrigin(text: string): string | null {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  if (trimmed.length > 2048 || /[\s\u0000-\u001f\u007f?#@]/.test(trimmed)) throw new Error(PROXY_INVALID);
  let url: URL;
  try {
    url = new URL(trimmed);
  } catch {
    throw new Error(PROXY_INVALID);
  }
  const fits =
    (url.protocol === "http:" || url.protocol === "https:") &&
    url.hostname !== "" &&
    url.username === "" &&
    url.password === "" &&
    url.pathname === "/" &&
    url.search === "" &&
    url.hash === "";
  if (!fits) throw new Error(PROXY_INVALID);
  return url.origin;
}

export interface RuntimeProxySettings {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly revision: number;
  readonly readOnly: boolean;
  readonly proxyUrl: string | null;
}

export function readRuntimeProxy(value: unknown, workspaceId: string, resourceGeneration: string): RuntimeProxySettings {
  const valid =
    isObject(value) &&
    value.workspaceId === workspaceId &&
    value.resourceGeneration === resourceGeneration &&
    isCount(value.revision) &&
    isBoolean(value.readOnly) &&
    (value.proxyUrl === null || (isString(value.proxyUrl) && isValidProxy(value.proxyUrl)));
  if (!valid) throw new Error(PROXY_SETTINGS_INVALID);
  return {
    workspaceId,
    resourceGeneration,
    revision: value.revision as number,
    readOnly: value.readOnly as boolean,
    proxyUrl: value.proxyUrl as string | null,
  };
}

function isValidProxy(text: string): boolean {
  try {
    return proxyOrigin(text) !== null;
  } catch {
    return false;
  }
}
