// When a conversation is loaded again from the engine's history, the
// approval cards must neither come back open after they were answered nor
// vanish while the engine still waits for them.
import type { ApprovalItem, Transcript, TranscriptItem } from "../turns/transcriptItems";
import { isObject, type JsonObject } from "../../../lib/json";

export interface WantedApproval {
  readonly approvalId: string;
  readonly question: string;
  readonly allowAlways: boolean;
  readonly presentation?: Readonly<Record<string, unknown>>;
}

const isApproval = (item: TranscriptItem): item is ApprovalItem => item.kind === "approval";

/** The approval the task state still waits on, when it is this session's running task. */
export function approvalOfTask(task: JsonObject | null, sessionId: string): WantedApproval[] {
  if (!task || task.sessionId !== sessionId || (task.state !== "running" && task.state !== "waiting")) return [];
  const approval = task.approval;
  if (!isObject(approval) || typeof approval.id !== "string") return [];
  return [
    {
      approvalId: approval.id,
      question: typeof approval.question === "string" ? approval.question : "",
      allowAlways: approval.allowAlways === true,
    },
  ];
}

export function mergePendingApprovals(
  loaded: Transcript,
  previous: Transcript,
  pending: readonly WantedApproval[] | null,
  task: JsonObject | null,
  sessionId: string,
): Transcript {
  let items: TranscriptItem[] = [...loaded];
  if (pending) {
    const ids = new Set(pending.map((each) => each.approvalId));
    items = items.filter((item) => !isApproval(item) || item.answered !== undefined || ids.has(item.approvalId));
  }
  const answeredBefore = previous.filter(isApproval).filter((item) => item.answered !== undefined);
  for (const answered of answeredBefore) {
    const at = items.findIndex((item) => isApproval(item) && item.approvalId === answered.approvalId);
    if (at < 0) items.push(answered);
    else if ((items[at] as ApprovalItem).answered === undefined) items[at] = answered;
  }
  const wanted = pending ?? approvalOfTask(task, sessionId);
  const find = (list: readonly TranscriptItem[], id: string) =>
    list.find((item): item is ApprovalItem => isApproval(item) && item.approvalId === id);
  for (const want of wanted) {
    const fresh = find(items, want.approvalId);
    const old = find(previous, want.approvalId);
    if (fresh?.answered !== undefined || old?.answered !== undefined) continue;
    const presentation = want.presentation ?? fresh?.presentation ?? old?.presentation;
    const commandId = fresh?.taskApprovalCommandId ?? old?.taskApprovalCommandId;
    const item: ApprovalItem = {
      kind: "approval",
      approvalId: want.approvalId,
      question: want.question,
      allowAlways: want.allowAlways,
      ...(presentation ? { presentation } : {}),
      ...(commandId ? { taskApprovalCommandId: commandId } : {}),
    };
    const at = items.findIndex((entry) => isApproval(entry) && entry.approvalId === want.approvalId);
    if (at < 0) items.push(item);
    else items[at] = item;
  }
  return items;
}

/** One entry of the engine's list of approvals it still waits on; none when unreadable. */
export function readWantedApproval(value: unknown): WantedApproval[] {
  if (!isObject(value)) return [];
  const approvalId = typeof value.approvalId === "string" ? value.approvalId : value.id;
  if (typeof approvalId !== "string" || approvalId === "") return [];
  return [
    {
      approvalId,
      question: typeof value.question === "string" ? value.question : "",
      allowAlways: value.allowAlways === true,
      ...(isObject(value.presentation) ? { presentation: value.presentation } : {}),
    },
  ];
}
