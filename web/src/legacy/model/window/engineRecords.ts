// The engine's answers the window keeps, read defensively: a malformed entry
// is dropped, a missing list is empty.

import { isObject } from "../../../lib/json";

export interface SessionRecord {
  readonly id: string;
  readonly title: string;
  readonly cwd: string;
  readonly model: string;
  readonly spaceId: string;
  readonly updatedAt: string;
  readonly source: string;
  readonly archived: boolean;
  // Absent for the main agent.
  readonly agentRef?: string;
  readonly sourceName?: string;
}

export interface SpaceRecord {
  readonly id: string;
  readonly name: string;
  readonly kind: string;
  readonly accessState: string;
  readonly authoritative?: boolean;
  readonly profileId?: string;
  // "allowed" when members may use their own model keys inside a company Space.
  readonly personalModelConnections?: string;
}

export interface SpaceDirectory {
  readonly activeId: string;
  readonly spaces: readonly SpaceRecord[];
  readonly switchLocked: boolean;
}

export interface OrganizationConnection {
  readonly id: string;
  readonly label: string;
  readonly active: boolean;
}

export interface PluginPanel {
  readonly id: string;
  readonly title: string;
}

export interface PluginRecord {
  readonly name: string;
  readonly enabled: boolean;
  readonly description: string;
  readonly panels: readonly PluginPanel[];
  readonly version?: string;
  // What the package carries: skills, specialist agents and tool connections.
  readonly skills?: number;
  readonly agents?: number;
  readonly mcpServers?: number;
}

export interface SkillRecord {
  readonly id: string;
  readonly description: string;
  readonly source?: string;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const countOf = (value: unknown): number => (typeof value === "number" && Number.isSafeInteger(value) && value >= 0 ? value : 0);
const listOf = (answer: unknown, key: string): unknown[] => {
  const value = isObject(answer) ? answer[key] : undefined;
  return Array.isArray(value) ? value : [];
};
const withId = (value: unknown): value is Record<string, unknown> & { id: string } =>
  isObject(value) && typeof value.id === "string" && value.id !== "";

export function readSessions(answer: unknown): SessionRecord[] {
  return listOf(answer, "sessions")
    .filter(withId)
    .map((entry) => ({
      id: entry.id,
      title: text(entry.title),
      cwd: text(entry.cwd),
      model: text(entry.model),
      spaceId: text(entry.spaceId) || "personal",
      updatedAt: text(entry.updatedAt),
      source: text(entry.source) || "interactive",
      archived: entry.archived === true,
      ...(text(entry.agentRef) ? { agentRef: text(entry.agentRef) } : {}),
      ...(text(entry.sourceName) ? { sourceName: text(entry.sourceName) } : {}),
    }));
}

export function readSpaceDirectory(answer: unknown): SpaceDirectory | null {
  if (!isObject(answer)) return null;
  const spaces = listOf(answer, "spaces")
    .filter(withId)
    .map((entry) => ({ id: entry.id, name: text(entry.name) || entry.id, kind: text(entry.kind), accessState: text(entry.accessState), authoritative: entry.authoritative === true, profileId: text(entry.profileId), ...(text(entry.personalModelConnections) ? { personalModelConnections: text(entry.personalModelConnections) } : {}) }));
  return { activeId: text(answer.activeId) || "personal", spaces, switchLocked: answer.switchLocked === true };
}

export function readOrganizationConnections(answer: unknown): OrganizationConnection[] {
  return listOf(answer, "connections")
    .filter(withId)
    .map((entry) => ({ id: entry.id, label: text(entry.label) || entry.id, active: entry.active === true }));
}

export function readPlugins(answer: unknown): PluginRecord[] {
  return listOf(answer, "plugins")
    .filter((entry): entry is Record<string, unknown> => isObject(entry) && typeof entry.name === "string" && entry.name !== "")
    .map((entry) => ({
      name: entry.name as string,
      enabled: entry.enabled === true,
      description: text(entry.description),
      panels: (Array.isArray(entry.panels) ? entry.panels : []).filter(withId).map((panel) => ({ id: panel.id, title: text(panel.title) })),
      version: text(entry.version),
      skills: countOf(entry.skills),
      agents: countOf(entry.agents),
      mcpServers: countOf(entry.mcpServers),
    }));
}

export function readSkills(answer: unknown): SkillRecord[] {
  return listOf(answer, "skills")
    .filter(withId)
    .map((entry) => ({ id: entry.id, description: text(entry.description), ...(text(entry.source) ? { source: text(entry.source) } : {}) }));
}

/** The hired agents that are not the main agent. */
export function readColleagueCount(answer: unknown): number {
  return listOf(answer, "agents").filter(
    (entry) => isObject(entry) && typeof entry.ref === "string" && entry.ref !== "main" && entry.systemRole !== "root_orchestrator",
  ).length;
}
