// The groups of the tasks board: what needs the user, what is in progress,
// what waits on something else, and what is closed.

import type { TaskStatus } from "../../model/workspaceActivity";

export type TaskGroup = "needsYou" | "working" | "waiting" | "closed";

export const TASK_GROUPS: readonly TaskGroup[] = ["needsYou", "working", "waiting", "closed"];

export function taskGroup(status: TaskStatus): TaskGroup {
  switch (status) {
    case "pending":
    case "reply":
    case "review":
    case "blocked":
      return "needsYou";
    case "completed":
    case "cancelled":
    case "rejected":
    case "expired":
      return "closed";
    case "accepted":
    case "running":
      return "working";
    default:
      return "waiting";
  }
}
