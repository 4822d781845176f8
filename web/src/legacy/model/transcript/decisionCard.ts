// The choice a task waits on: up to eight options, chosen with A–H or 1–8.

import { visibleMessageText } from "../../../ui/markdown/visibleText";
import type { TaskDependency, TaskState } from "./taskState";

export const MAX_DECISION_OPTIONS = 8;

export function decisionOptions(dependency: TaskDependency | null): string[] {
  if (dependency?.kind !== "material_choice") return [];
  return (dependency.options ?? [])
    .map((option) => option.trim())
    .filter((option) => option !== "")
    .slice(0, MAX_DECISION_OPTIONS);
}

/** The option position a key chooses, or null when it chooses none. */
export function decisionKeyIndex(key: string, optionCount: number): number | null {
  const lower = key.toLowerCase();
  let index = -1;
  if (/^[1-8]$/.test(lower)) index = Number(lower) - 1;
  else if (/^[a-h]$/.test(lower)) index = lower.charCodeAt(0) - "a".charCodeAt(0);
  return index >= 0 && index < optionCount ? index : null;
}

export const decisionLetter = (index: number): string => String.fromCharCode("A".charCodeAt(0) + index);

/** The blocker a task reports, in its visible form; empty when none. */
export function blockerText(task: TaskState | null, dependency: TaskDependency | null): string {
  const blocked = task?.state === "blocked" || task?.state === "paused";
  for (const candidate of [dependency?.detail, task?.checkpoint?.blockReason, blocked ? task?.detail : undefined]) {
    const text = visibleMessageText(candidate ?? "").trim();
    if (text !== "") return text;
  }
  return "";
}
