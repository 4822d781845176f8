import { isObject } from "../../../lib/json";

export const TOOL_FAMILIES = ["bash", "python", "file-change"] as const;
export type ToolFamily = (typeof TOOL_FAMILIES)[number];

export interface TaskApprovalState {
  readonly active: boolean;
  readonly toolFamilies: readonly ToolFamily[];
  readonly expiresAt: string;
  readonly canRevoke: boolean;
}

export const INACTIVE_TASK_APPROVAL: TaskApprovalState = Object.freeze({
  active: false,
  toolFamilies: [],
  expiresAt: "",
  canRevoke: false,
});

const isFamily = (value: unknown): value is ToolFamily => TOOL_FAMILIES.includes(value as ToolFamily);

/** A state the engine sent, or null when it is not a valid one. */
export function readTaskApprovalState(value: unknown): TaskApprovalState | null {
  if (!isObject(value)) return null;
  const { active, canRevoke, toolFamilies, expiresAt } = value;
  if (typeof active !== "boolean" || typeof canRevoke !== "boolean") return null;
  if (!Array.isArray(toolFamilies) || toolFamilies.length > 3 || !toolFamilies.every(isFamily)) return null;
  if (new Set(toolFamilies).size !== toolFamilies.length) return null;
  if (active && (toolFamilies.length === 0 || typeof expiresAt !== "string" || Number.isNaN(Date.parse(expiresAt)))) {
    return null;
  }
  if (!active) return INACTIVE_TASK_APPROVAL;
  return { active, canRevoke, toolFamilies, expiresAt: expiresAt as string };
}

/** Invalid and inactive states read alike: no permission. */
export const effectiveTaskApproval = (value: unknown): TaskApprovalState =>
  readTaskApprovalState(value) ?? INACTIVE_TASK_APPROVAL;

const MAX_TRACKED = 128;
const REFUSED_IDS = new Set(["__proto__", "prototype", "constructor"]);
export const isUsableId = (id: string): boolean => id.length > 0 && !REFUSED_IDS.has(id);

/**
 * Orders task-permission changes: a reply that left while a newer event
 * arrived must not overwrite what that event said.
 */
export class TaskApprovalGeneration {
  private global = 0;
  private readonly seen = new Map<string, number>();

  capture(sessionId: string): number {
    const value = this.seen.get(sessionId) ?? this.global;
    this.remember(sessionId, value);
    return value;
  }

  current(sessionId: string): number {
    return this.seen.get(sessionId) ?? this.global;
  }

  advance(sessionId?: string): number {
    this.global += 1;
    if (sessionId === undefined) this.seen.clear();
    else this.remember(sessionId, this.global);
    return this.global;
  }

  private remember(sessionId: string, value: number): void {
    this.seen.delete(sessionId);
    this.seen.set(sessionId, value);
    while (this.seen.size > MAX_TRACKED) this.seen.delete(this.seen.keys().next().value as string);
  }
}

/** Active states by session, the newest 128 kept. */
export function withTaskApproval(
  states: ReadonlyMap<string, TaskApprovalState>,
  sessionId: string,
  state: TaskApprovalState,
): ReadonlyMap<string, TaskApprovalState> {
  if (!isUsableId(sessionId)) return states;
  const next = new Map(states);
  next.delete(sessionId);
  if (!state.active) return next;
  next.set(sessionId, state);
  while (next.size > MAX_TRACKED) next.delete(next.keys().next().value as string);
  return next;
}
