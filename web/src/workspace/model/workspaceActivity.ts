// What the Workspace's colleagues are doing, from their conversation
// snapshots and the Core's work records: the items waiting for the user and
// the task records with their status.

import type { WorkRecord } from "../core/workRecords";
import type { WorkspaceView } from "../core/workspaceView";

export type TaskStatus =
  | "pending"
  | "reply"
  | "review"
  | "blocked"
  | "accepted"
  | "running"
  | "dispatched"
  | "queued"
  | "completed"
  | "cancelled"
  | "rejected"
  | "expired"
  | "paused"
  | "unknown";

const STATUS_OF: Readonly<Record<string, TaskStatus>> = {
  awaiting_approval: "pending",
  pending_approval: "pending",
  waiting_user: "reply",
  waiting_reply: "reply",
  needs_input: "reply",
  awaiting_reply: "reply",
  awaiting_review: "review",
  pending_review: "review",
  review: "review",
  blocked: "blocked",
  needs_recovery: "blocked",
  interrupted: "blocked",
  accepted: "accepted",
  running: "running",
  draining: "running",
  dispatched: "dispatched",
  offline_queued: "dispatched",
  pending: "queued",
  queued: "queued",
  completed: "completed",
  cancelled: "cancelled",
  canceled: "cancelled",
  withdrawn: "cancelled",
  rejected: "rejected",
  expired: "expired",
  paused: "paused",
};

export function taskStatus(raw: unknown): TaskStatus {
  return typeof raw === "string" && Object.hasOwn(STATUS_OF, raw) ? STATUS_OF[raw]! : "unknown";
}

export interface WaitingItem {
  readonly agentId: string;
  readonly kind: "approval" | "reply" | "review" | "blocked";
  readonly id: string;
}

export interface TaskRecord {
  readonly id: string;
  readonly agentId?: string;
  readonly status: TaskStatus;
}

export interface WorkspaceActivity {
  readonly snapshots: readonly WorkspaceView[];
  readonly waiting: readonly WaitingItem[];
  readonly tasks: readonly TaskRecord[];
  readonly incomplete: boolean;
}

const SETTLED_TASK_STATES = new Set(["completed", "cancelled", "canceled", "withdrawn", "rejected", "expired"]);

type ConversationFields = { taskId?: unknown; taskState?: unknown; state?: unknown };

interface ApprovalFields {
  readonly id: string;
  readonly workspaceId?: unknown;
  readonly resourceGeneration?: unknown;
  readonly agentId?: unknown;
  readonly status?: unknown;
  readonly expiresAt?: unknown;
}

// The approvals still waiting in one colleague's conversation at `now`.
export function pendingApprovals(view: WorkspaceView, now: number): ApprovalFields[] {
  const conversation = view.conversation as ConversationFields;
  if (typeof conversation.taskState === "string" && SETTLED_TASK_STATES.has(conversation.taskState)) return [];
  return ((view.approvals ?? []) as readonly ApprovalFields[]).filter(
    (card) =>
      card.workspaceId === view.workspaceId &&
      card.resourceGeneration === view.resourceGeneration &&
      card.agentId === view.selectedAgentId &&
      (card.status === undefined || card.status === "pending") &&
      typeof card.expiresAt === "string" &&
      Date.parse(card.expiresAt) > now,
  );
}

export function workspaceActivity(
  snapshots: readonly WorkspaceView[],
  workRecords: readonly Pick<WorkRecord, "taskId" | "status">[],
  now: number,
  incomplete: boolean,
): WorkspaceActivity {
  const waiting: WaitingItem[] = [];
  const tasks: TaskRecord[] = [];
  for (const view of snapshots) {
    const conversation = view.conversation as ConversationFields;
    const approvals = pendingApprovals(view, now);
    for (const card of approvals) waiting.push({ agentId: view.selectedAgentId, kind: "approval", id: card.id });
    const status: TaskStatus = approvals.length > 0 ? "pending" : taskStatus(conversation.taskState ?? conversation.state);
    if (typeof conversation.taskId !== "string" || conversation.taskId === "") continue;
    tasks.push({ id: conversation.taskId, agentId: view.selectedAgentId, status });
    if (approvals.length === 0 && (status === "reply" || status === "review" || status === "blocked")) {
      waiting.push({ agentId: view.selectedAgentId, kind: status, id: conversation.taskId });
    }
  }
  for (const record of workRecords) {
    if (tasks.some((task) => task.id === record.taskId)) continue;
    tasks.push({ id: record.taskId, status: taskStatus(record.status) });
  }
  return { snapshots, waiting, tasks, incomplete };
}
