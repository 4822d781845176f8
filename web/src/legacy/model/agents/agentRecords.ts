// The agent catalog of the active Space as the engine answers it.

import type { AgentProfile } from "../../../ui/portrait/agentProfile";

export interface AgentEntry {
  readonly ref: string;
  readonly name: string;
  readonly description?: string;
  readonly scope?: string;
  readonly project?: string;
  readonly home?: string;
  readonly spaceId?: string;
  readonly systemRole?: string;
  readonly identity?: Partial<AgentProfile> | null;
  readonly revision?: number;
  readonly allowedActions?: readonly string[];
  readonly owner?: string;
  readonly model?: string;
  readonly reasoningEffort?: string;
  readonly runtime?: AgentRuntimeRecord | null;
  // Set when the agent was hired from a talent blueprint.
  readonly blueprint?: { readonly id?: string } | null;
}

export interface AgentRuntimeRecord {
  readonly version?: number;
  readonly runtimeId?: string;
  readonly revision?: number;
  readonly spaceId?: string;
  readonly agentRef?: string;
  readonly available?: boolean;
}

export interface RuntimeOption {
  readonly id: string;
  readonly available: boolean;
  readonly reason?: string;
}

export interface AgentCatalog {
  readonly agents: readonly AgentEntry[];
  readonly runtimeOptions: readonly RuntimeOption[];
  readonly dismissedAgentRefs: readonly string[];
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const strings = (value: unknown): string[] => list(value).filter((entry): entry is string => typeof entry === "string");

/** The catalog in an answer, or null when the answer holds none. */
export function readAgentCatalog(answer: unknown): AgentCatalog | null {
  const source = isRecord(answer) && isRecord(answer.catalog) ? answer.catalog : answer;
  if (!isRecord(source) || !Array.isArray(source.agents)) return null;
  const agents = source.agents
    .filter((entry): entry is Record<string, unknown> & { ref: string } => isRecord(entry) && typeof entry.ref === "string" && entry.ref !== "")
    .map((entry) => ({ ...entry, name: typeof entry.name === "string" ? entry.name : entry.ref }) as AgentEntry);
  const runtimeOptions = list(source.runtimeOptions)
    .filter((entry): entry is Record<string, unknown> & { id: string } => isRecord(entry) && typeof entry.id === "string")
    .map((entry) => ({ id: entry.id, available: entry.available !== false, ...(typeof entry.reason === "string" ? { reason: entry.reason } : {}) }));
  return { agents, runtimeOptions, dismissedAgentRefs: strings(source.dismissedAgentRefs) };
}
