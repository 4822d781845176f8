// The team tool's rules: member ids, room choices, names shown for paths,
// status marks, code-task labels and the command that resumes a code task
// from the command line.

import type { SessionAgent, SessionAgentTeam } from "./teamRecords";
import type { TeamTexts } from "./teamTexts";

const SLUG_LENGTH = 40;
const SUFFIX_BASE_LENGTH = 44;
export const MAX_ROOM_MEMBERS = 7;
export const DEFAULT_MEMBER_ID = "agent_member";

export function agentSlug(text: string): string {
  const slug = text
    .toLowerCase()
    .normalize("NFKD")
    .replace(/[^a-z0-9_-]+/g, "_")
    .replace(/^_+|_+$/g, "")
    .slice(0, SLUG_LENGTH);
  if (/^[a-z]/.test(slug)) return slug;
  return `agent_${slug || "member"}`;
}

/** The slug of the field, with "_2", "_3", … while the team already has that name. */
export function uniqueMemberId(field: string, team: SessionAgentTeam | null): string {
  const slug = agentSlug(field);
  const taken = new Set((team?.agents ?? []).map((agent) => agent.name));
  if (!taken.has(slug)) return slug;
  const base = slug.slice(0, SUFFIX_BASE_LENGTH);
  let counter = 2;
  while (taken.has(`${base}_${counter}`)) counter += 1;
  return `${base}_${counter}`;
}

/** Ticks or unticks a member; an eighth is not taken. */
export function toggleRoomMember(chosen: readonly string[], id: string): string[] {
  if (chosen.includes(id)) return chosen.filter((each) => each !== id);
  return chosen.length >= MAX_ROOM_MEMBERS ? [...chosen] : [...chosen, id];
}

export interface HostAgent {
  readonly ref: string;
  readonly name: string;
  readonly home?: string;
  readonly identity?: { readonly displayName?: string };
}

export function memberName(path: string, team: SessionAgentTeam | null, agents: readonly HostAgent[], texts: TeamTexts): string {
  if (path === "/root") return texts.you;
  const member = team?.agents.find((agent) => agent.path === path);
  if (member?.role?.ref) {
    const host = agents.find((agent) => agent.ref === member.role?.ref);
    if (host) return host.identity?.displayName || host.name;
  }
  if (member?.name) return member.name;
  return path.split("/").filter(Boolean).pop() || path;
}

export type StatusMark = "active" | "complete" | "stopped";

export function statusMark(status: string | undefined): StatusMark {
  if (status === "working" || status === "queued" || status === "stopping") return "active";
  return status === "completed" ? "complete" : "stopped";
}

/** What runs a code task: the engine's name for the two it knows, else the runtime's own id. */
export function codeTaskLabel(runtime: string | undefined, texts: TeamTexts): string {
  if (runtime === "codex") return texts.codex;
  if (runtime === "claude") return texts.claude;
  return runtime ?? "";
}

const PLAIN_ID = /^[A-Za-z0-9._:-]+$/;
const shellQuoted = (text: string) => `'${text.replaceAll("'", `'"'"'`)}'`;
const PICKERS: Record<string, string> = { codex: "codex resume --all", claude: "claude --resume" };

/**
 * The command that resumes a code task from a terminal, or null when there is
 * none: without the tool's own session id only Codex and Claude Code have a
 * picker to fall back on.
 */
export function nativeResumeCommand(runtime: string | undefined, ownerCwd: string, providerSessionId?: string): string | null {
  if (providerSessionId) {
    return `tavo coding resume ${PLAIN_ID.test(providerSessionId) ? providerSessionId : shellQuoted(providerSessionId)}`;
  }
  const picker = runtime !== undefined && Object.hasOwn(PICKERS, runtime) ? PICKERS[runtime] : undefined;
  return picker ? `cd ${shellQuoted(ownerCwd)} && ${picker}` : null;
}

/** The identity's member id: the slug of the host agent's name, else the default. */
export function memberIdForIdentity(identity: string, agents: readonly HostAgent[]): string {
  const agent = agents.find((each) => each.ref === identity);
  return agent ? agentSlug(agent.name) : DEFAULT_MEMBER_ID;
}

export const activeOnly = (agents: readonly SessionAgent[]) => agents.filter((agent) => statusMark(agent.status) === "active");
