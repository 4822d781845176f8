// The Workspace overview as the board, the roster and the inspector read it:
// unread activity per colleague, task records and the waiting list, all
// derived from the conversation snapshots and the Core's work records.

import type { WorkRecord } from "../../core/workRecords";
import type { AgentRecord, WorkspaceView } from "../../core/workspaceView";
import { pendingApprovals as pendingApprovalFields, taskStatus, type TaskStatus } from "../../model/workspaceActivity";
import { agentDisplayName } from "../shared/labels";
import { taskGroup, type TaskGroup } from "./taskStatus";
import { collator } from "../../../i18n/intlFormats";

export interface Activity {
  readonly observedAt: number;
  readonly unread: number;
}

export interface ActivityMemory {
  readonly fingerprint: string;
  readonly observedAt: number;
  readonly unread: number;
}

export interface TaskRecord {
  readonly id: string;
  readonly agentId?: string;
  readonly title: string;
  readonly status: TaskStatus;
  readonly group: TaskGroup;
  readonly colleagueLabel?: string;
}

export type WaitingKind = "approval" | "reply" | "review" | "blocked";

export interface ApprovalEntry {
  readonly id: string;
  readonly kind?: string;
  readonly agentId?: string;
  readonly workspaceId?: string;
  readonly resourceGeneration?: string;
  readonly status?: string;
  readonly expiresAt?: string;
  readonly draft?: Record<string, unknown>;
  readonly risk?: string;
  readonly paid?: boolean;
  readonly externalSend?: boolean;
  readonly destructive?: boolean;
}

export interface WaitingRecord {
  readonly id: string;
  readonly agentId: string;
  readonly kind: WaitingKind;
  readonly title: string;
  readonly highPriority: boolean;
  readonly approval?: ApprovalEntry;
}

interface ConversationExtras {
  readonly taskId?: string | null;
  readonly taskState?: unknown;
  readonly state?: unknown;
  readonly objective?: unknown;
  readonly unreadCount?: unknown;
  readonly updatedAt?: unknown;
}

const extras = (view: WorkspaceView) => view.conversation as unknown as ConversationExtras;
const text = (value: unknown): string => (typeof value === "string" ? value : "");

const HALF_HOUR_MS = 1_800_000;

/** The approvals of a conversation that still wait for the user at `now`. */
export function pendingApprovals(view: WorkspaceView, now: number): ApprovalEntry[] {
  return pendingApprovalFields(view, now) as ApprovalEntry[];
}

/** What one approval is about, by its kind. */
export function approvalTitle(approval: ApprovalEntry): string {
  const draft = approval.draft ?? {};
  switch (approval.kind) {
    case "extension_call":
      return `${text(draft.sourceName)} / ${text(draft.toolName)}`;
    case "schedule_create":
      return text(draft.title);
    case "group_create":
      return text(draft.name);
    case "instruction_update":
      return text(draft.file);
    case "memory_promote":
      return text(draft.content).slice(0, 120);
    default:
      return text(draft.displayName);
  }
}

function highPriority(approval: ApprovalEntry, now: number): boolean {
  const expires = Date.parse(text(approval.expiresAt));
  const soon = Number.isFinite(expires) && expires - now <= HALF_HOUR_MS;
  return approval.risk === "high" || approval.paid === true || approval.externalSend === true || approval.destructive === true || soon;
}

export interface TaskLists {
  readonly tasks: TaskRecord[];
  readonly waiting: WaitingRecord[];
}

/**
 * The board's lists. A deleted (archived) colleague's work waits for nobody:
 * its conversation's tasks and approvals are left out, and so are the work
 * records under its name unless an active colleague has that name too.
 */
export function buildTaskLists(
  snapshots: readonly WorkspaceView[],
  records: readonly WorkRecord[],
  now: number,
  locale: string,
  agents: readonly AgentRecord[] = [],
): TaskLists {
  const archived = new Set(agents.filter((agent) => agent.state === "archived").map((agent) => agent.agentId));
  const activeNames = new Set(agents.filter((agent) => agent.state !== "archived").map(agentDisplayName));
  const archivedNames = new Set(agents.filter((agent) => agent.state === "archived").map(agentDisplayName).filter((name) => name !== "" && !activeNames.has(name)));
  const tasks: TaskRecord[] = [];
  const waiting: WaitingRecord[] = [];
  const seenApprovals = new Set<string>();
  const listedTasks = new Set<string>();
  for (const view of snapshots) {
    if (archived.has(view.selectedAgentId)) continue;
    const conversation = extras(view);
    const pending = pendingApprovals(view, now);
    const status: TaskStatus = pending.length > 0 ? "pending" : taskStatus(conversation.taskState ?? conversation.state);
    const taskId = text(conversation.taskId);
    if (taskId !== "") {
      tasks.push({ id: taskId, agentId: view.selectedAgentId, title: text(conversation.objective), status, group: taskGroup(status) });
      listedTasks.add(taskId);
    }
    for (const approval of pending) {
      if (seenApprovals.has(approval.id)) continue;
      seenApprovals.add(approval.id);
      waiting.push({ id: approval.id, agentId: view.selectedAgentId, kind: "approval", title: approvalTitle(approval), highPriority: highPriority(approval, now), approval });
    }
    if (pending.length === 0 && taskId !== "" && (status === "reply" || status === "review" || status === "blocked")) {
      waiting.push({ id: taskId, agentId: view.selectedAgentId, kind: status, title: text(conversation.objective), highPriority: false });
    }
  }
  for (const record of records) {
    if (listedTasks.has(record.taskId) || archivedNames.has(record.colleague)) continue;
    listedTasks.add(record.taskId);
    const status = taskStatus(record.status);
    tasks.push({ id: record.taskId, title: record.objective, status, group: taskGroup(status), colleagueLabel: record.colleague });
  }
  const names = collator(locale);
  const expiry = (record: WaitingRecord) => {
    const time = Date.parse(text(record.approval?.expiresAt));
    return Number.isFinite(time) ? time : Number.POSITIVE_INFINITY;
  };
  waiting.sort((a, b) => Number(b.highPriority) - Number(a.highPriority) || expiry(a) - expiry(b) || names.compare(a.id, b.id));
  return { tasks, waiting };
}

interface HistoryEntry {
  readonly role?: unknown;
}

function activityFingerprint(view: WorkspaceView): { fingerprint: string; lastIsAssistant: boolean } {
  const history = view.conversation.history as readonly HistoryEntry[];
  let last: HistoryEntry | undefined;
  for (let index = history.length - 1; index >= 0; index -= 1) {
    if (history[index]?.role !== "tool") {
      last = history[index];
      break;
    }
  }
  return { fingerprint: JSON.stringify([history.length, last ?? null]), lastIsAssistant: last?.role === "assistant" };
}

/**
 * Activity of each snapshot's colleague. `memory` holds what was last seen per
 * agent in this scope and is updated in place.
 */
export function updateActivity(snapshots: readonly WorkspaceView[], selectedAgentId: string | null, memory: Map<string, ActivityMemory>, now: number): Map<string, Activity> {
  const activity = new Map<string, Activity>();
  for (const view of snapshots) {
    const agentId = view.selectedAgentId;
    const { fingerprint, lastIsAssistant } = activityFingerprint(view);
    const before = memory.get(agentId);
    // The first sighting sets the baseline: nothing counts as new yet.
    const changed = before !== undefined && before.fingerprint !== fingerprint;
    const observedAt = changed ? now : (before?.observedAt ?? 0);
    const given = extras(view).unreadCount;
    let unread: number;
    if (agentId === selectedAgentId) unread = 0;
    else if (typeof given === "number" && Number.isFinite(given) && given >= 0) unread = given;
    else unread = (before?.unread ?? 0) + (changed && lastIsAssistant ? 1 : 0);
    memory.set(agentId, { fingerprint, observedAt, unread });
    activity.set(agentId, { observedAt, unread });
  }
  return activity;
}
