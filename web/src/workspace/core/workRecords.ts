// The answer of "workspace.tasks": the Workspace's work records, as a list or
// under `tasks`. A record without a task id is left out; an answer that is no
// list at all is refused.

import { isObject, isString } from "../../lib/json";

export interface WorkRecord {
  readonly taskId: string;
  readonly objective: string;
  readonly status: string;
  readonly colleague: string;
}

const text = (value: unknown) => (isString(value) ? value : "");

export function readWorkRecords(value: unknown): WorkRecord[] | null {
  const list = isObject(value) && Array.isArray(value.tasks) ? value.tasks : value;
  if (!Array.isArray(list)) return null;
  const records: WorkRecord[] = [];
  for (const entry of list) {
    if (!isObject(entry) || !isString(entry.taskId) || entry.taskId === "") continue;
    records.push({ taskId: entry.taskId, objective: text(entry.objective), status: text(entry.status), colleague: text(entry.colleague) });
  }
  return records;
}
