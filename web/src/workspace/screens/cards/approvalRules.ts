// Which approvals a conversation shows, and what each kind of card may
// offer and send. Plain functions, so the cards stay thin.

import type { AgentRecord, WorkspaceView } from "../../core/workspaceView";
import type { PermissionTier, RuntimePlatform } from "../../core/runtimePlatform";
import { agentDisplayName } from "../shared/labels";

export const APPROVAL_KINDS = [
  "agent_create",
  "schedule_create",
  "group_create",
  "extension_call",
  "instruction_update",
  "memory_promote",
] as const;
export type ApprovalKind = (typeof APPROVAL_KINDS)[number];

// An approval as the view lists it; fields beyond `id` are checked where read.
export interface ApprovalEntry {
  readonly id: string;
  readonly kind?: string;
  readonly [field: string]: unknown;
}

const FINISHED_TASK_STATES = ["completed", "cancelled", "canceled", "withdrawn", "rejected", "expired"];

// An unknown kind gets no card: nobody should confirm what the card cannot show.
export function approvalKind(approval: ApprovalEntry): ApprovalKind | null {
  if (approval.kind === undefined) return "agent_create";
  return (APPROVAL_KINDS as readonly string[]).includes(approval.kind) ? (approval.kind as ApprovalKind) : null;
}

export function pendingApprovals(view: WorkspaceView | null, nowMs: number): ApprovalEntry[] {
  if (!view) return [];
  const taskState = (view.conversation as { readonly taskState?: unknown }).taskState;
  if (typeof taskState === "string" && FINISHED_TASK_STATES.includes(taskState)) return [];
  return ((view.approvals ?? []) as readonly ApprovalEntry[]).filter((approval) => {
    const expires = typeof approval.expiresAt === "string" ? Date.parse(approval.expiresAt) : Number.NaN;
    return (
      approval.workspaceId === view.workspaceId &&
      approval.resourceGeneration === view.resourceGeneration &&
      approval.agentId === view.selectedAgentId &&
      (approval.status === undefined || approval.status === "pending") &&
      expires > nowMs &&
      approvalKind(approval) !== null
    );
  });
}

export function draftText(approval: ApprovalEntry, key: string): string {
  const draft = approval.draft;
  if (typeof draft !== "object" || draft === null) return "";
  const value = (draft as Record<string, unknown>)[key];
  return typeof value === "string" ? value : "";
}

function draftList(approval: ApprovalEntry, key: string): unknown[] {
  const draft = approval.draft as Record<string, unknown> | null | undefined;
  const value = typeof draft === "object" && draft !== null ? draft[key] : undefined;
  return Array.isArray(value) ? value : [];
}

// Each member by the name the proposal gave it, else by its id.
export function groupMembers(approval: ApprovalEntry): string[] {
  const names = draftList(approval, "memberNames");
  return draftList(approval, "memberIds")
    .filter((id): id is string => typeof id === "string")
    .map((id, index) => {
      const name = names[index];
      return typeof name === "string" && name.trim() !== "" ? name : id;
    });
}

export const MIN_GROUP_MEMBERS = 2;

export interface ColleagueDraft {
  readonly displayName: string;
  readonly username: string;
  readonly title: string;
  readonly project: string;
  readonly runtimeId: string;
  readonly permissionTier: PermissionTier;
  readonly instructions: string;
}

export const DRAFT_LIMITS = { displayName: 80, username: 64, title: 180, project: 240, instructions: 8_000 } as const;

export function offeredTiers(platform: RuntimePlatform): PermissionTier[] {
  return platform.permissionTiers.includes("full-protected") ? ["full-protected", "controlled"] : ["controlled"];
}

export interface RuntimeChoice {
  readonly id: string;
  readonly label: string;
}

// The product's own runtime is never offered for a new colleague.
export function offeredRuntimes(options: readonly unknown[] | undefined): RuntimeChoice[] {
  return (options ?? []).flatMap((option) => {
    const entry = option as { id?: unknown; available?: unknown; label?: unknown };
    if (typeof entry.id !== "string" || entry.available !== true || entry.id === "tavo") return [];
    return [{ id: entry.id, label: typeof entry.label === "string" && entry.label.trim() ? entry.label : entry.id }];
  });
}

export function initialDraft(approval: ApprovalEntry, platform: RuntimePlatform): ColleagueDraft {
  const cut = (key: keyof typeof DRAFT_LIMITS) => draftText(approval, key).slice(0, DRAFT_LIMITS[key]);
  const tiers = offeredTiers(platform);
  const asked = draftText(approval, "permissionTier");
  const tier = tiers.find((offered) => offered === asked) ?? platform.permissionTiers[0] ?? "controlled";
  return {
    displayName: cut("displayName"),
    username: cut("username"),
    title: cut("title"),
    project: cut("project"),
    runtimeId: draftText(approval, "runtimeId"),
    permissionTier: tier,
    instructions: cut("instructions"),
  };
}

export function colleagueConfirmable(draft: ColleagueDraft, runtimes: readonly RuntimeChoice[]): boolean {
  return (
    draft.displayName.trim() !== "" &&
    draft.username.trim() !== "" &&
    draft.title.trim() !== "" &&
    runtimes.some((runtime) => runtime.id === draft.runtimeId)
  );
}

export interface Namesakes {
  readonly active: boolean;
  readonly archived: AgentRecord | null;
}

export function namesakes(agents: readonly AgentRecord[], name: string, locale: string): Namesakes {
  const wanted = name.trim().toLocaleLowerCase(locale);
  if (wanted === "") return { active: false, archived: null };
  const same = (agent: AgentRecord) => agentDisplayName(agent).trim().toLocaleLowerCase(locale) === wanted;
  return {
    active: agents.some((agent) => agent.state === "active" && same(agent)),
    archived: agents.find((agent) => agent.state === "archived" && same(agent)) ?? null,
  };
}
