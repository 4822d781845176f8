// The extension view: the tool servers and plugins of a Workspace, or of
// one colleague. Every source is checked whole; one bad source spoils the
// view, because permissions shown wrongly are worse than none shown.

import { hasOwn, isBoolean, isCount, isObject, isString, type JsonObject } from "../../lib/json";

export const EXTENSION_ERRORS = {
  view: "Invalid extension view",
  source: "Invalid extension source view",
  duplicate: "Duplicate extension source view",
  manager: "Invalid extension manager view",
  callable: "Invalid callable extension view",
  invocation: "Invalid extension invocation view",
} as const;

export interface ExtensionScope {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  // Present for a colleague's view.
  readonly agentId?: string;
  readonly agentEpoch?: number;
}

export interface ExtensionTool {
  readonly toolId: string;
  readonly name: string;
  readonly description: string;
}

export interface ExtensionSource {
  readonly sourceId: string;
  readonly sourceRevision: string;
  readonly name: string;
  readonly executableSummary: string;
  readonly description: string;
  readonly kind: "global" | "plugin" | "workspace";
  readonly transport: "stdio" | "streamable-http" | "sse";
  readonly status: "ready" | "unreviewed" | "needs-review" | "unavailable";
  readonly enabled: boolean;
  readonly workspaceEnabled: boolean;
  readonly assignedAgentCount: number;
  readonly allowedTools: readonly string[];
  readonly tools: readonly ExtensionTool[];
  readonly assignmentEnabled?: boolean;
  readonly assignedTools?: readonly string[];
  readonly effectiveTools?: readonly string[];
  readonly managerStatus?: string;
  readonly callable?: boolean;
  readonly lastCall?: JsonObject;
}

export interface ExtensionView extends ExtensionScope {
  readonly revision: number;
  readonly readOnly: boolean;
  readonly sources: readonly ExtensionSource[];
}

const MAX_SOURCES = 256;
const MAX_TOOLS = 64;
const HEX_64 = /^[0-9a-f]{64}$/;
const CALL_CODE = /^mcp_[a-z_]+$/;

const textUpTo = (max: number) => (value: unknown): value is string => isString(value) && value.length <= max;
const oneOf = <T extends string>(list: readonly T[]) => (value: unknown): value is T => list.includes(value as T);

function distinctStrings(value: unknown, max: number): value is string[] {
  return Array.isArray(value) && value.length <= max && value.every(isString) && new Set(value).size === value.length;
}

function isTool(value: unknown): value is ExtensionTool {
  return isObject(value) && isString(value.toolId) && isString(value.name) && isString(value.description);
}

function fail(message: string): never {
  throw new Error(message);
}

function checkLastCall(lastCall: unknown): void {
  if (lastCall === undefined) return;
  const valid =
    isObject(lastCall) &&
    textUpTo(40)(lastCall.at) &&
    lastCall.at !== "" &&
    !Number.isNaN(Date.parse(lastCall.at)) &&
    isCount(lastCall.durationMs) &&
    textUpTo(80)(lastCall.toolId) &&
    oneOf(["server_reported_success", "tool_error", "denied", "outcome_unknown"])(lastCall.outcome) &&
    (lastCall.code === null || (textUpTo(64)(lastCall.code) && CALL_CODE.test(lastCall.code)));
  if (!valid) fail(EXTENSION_ERRORS.invocation);
}

function checkSource(value: unknown, forAgent: boolean, readOnly: boolean): ExtensionSource {
  if (!isObject(value)) fail(EXTENSION_ERRORS.source);
  const s = value;
  const tools = s.tools;
  const toolsValid = Array.isArray(tools) && tools.length <= MAX_TOOLS && tools.every(isTool);
  const toolIds = toolsValid ? (tools as ExtensionTool[]).map((tool) => tool.toolId) : [];
  const allowed = s.allowedTools;
  const valid =
    textUpTo(256)(s.sourceId) &&
    isString(s.sourceRevision) &&
    HEX_64.test(s.sourceRevision) &&
    textUpTo(300)(s.name) &&
    textUpTo(300)(s.executableSummary) &&
    textUpTo(300)(s.description) &&
    oneOf(["global", "plugin", "workspace"])(s.kind) &&
    oneOf(["stdio", "streamable-http", "sse"])(s.transport) &&
    oneOf(["ready", "unreviewed", "needs-review", "unavailable"])(s.status) &&
    isBoolean(s.enabled) &&
    isBoolean(s.workspaceEnabled) &&
    isCount(s.assignedAgentCount) &&
    toolsValid &&
    new Set(toolIds).size === toolIds.length &&
    distinctStrings(allowed, MAX_TOOLS) &&
    allowed.every((id) => toolIds.includes(id));
  if (!valid) fail(EXTENSION_ERRORS.source);
  if (forAgent) {
    const assigned = s.assignedTools;
    const effective = s.effectiveTools;
    const agentValid =
      isBoolean(s.assignmentEnabled) &&
      distinctStrings(assigned, MAX_TOOLS) &&
      distinctStrings(effective, MAX_TOOLS) &&
      effective.every((id) => (allowed as string[]).includes(id) && assigned.includes(id));
    if (!agentValid) fail(EXTENSION_ERRORS.source);
  }
  if (hasOwn(s, "callable")) {
    if (!isBoolean(s.callable) || (s.managerStatus !== "reviewed" && s.managerStatus !== "unreviewed")) {
      fail(EXTENSION_ERRORS.manager);
    }
    if (s.callable) {
      const granted = forAgent ? (s.effectiveTools as string[]) : (allowed as string[]);
      const callable =
        !readOnly && s.managerStatus === "reviewed" && s.workspaceEnabled === true && s.status === "ready" && granted.length > 0;
      if (!callable) fail(EXTENSION_ERRORS.callable);
    }
  }
  checkLastCall(s.lastCall);
  return s as unknown as ExtensionSource;
}

// Throws an Error with one of EXTENSION_ERRORS for a view that does not fit.
export function readExtensionView(value: unknown, scope: ExtensionScope): ExtensionView {
  if (!isObject(value)) fail(EXTENSION_ERRORS.view);
  const forAgent = scope.agentId !== undefined;
  const scopeValid =
    value.workspaceId === scope.workspaceId &&
    value.resourceGeneration === scope.resourceGeneration &&
    isCount(value.revision) &&
    isBoolean(value.readOnly) &&
    Array.isArray(value.sources) &&
    value.sources.length <= MAX_SOURCES &&
    (forAgent
      ? value.agentId === scope.agentId && value.agentEpoch === scope.agentEpoch
      : !hasOwn(value, "agentId") && !hasOwn(value, "agentEpoch"));
  if (!scopeValid) fail(EXTENSION_ERRORS.view);
  const seen = new Set<string>();
  for (const entry of value.sources as unknown[]) {
    const source = checkSource(entry, forAgent, value.readOnly as boolean);
    if (seen.has(source.sourceId)) fail(EXTENSION_ERRORS.duplicate);
    seen.add(source.sourceId);
  }
  return value as unknown as ExtensionView;
}
