// The session's current task as the engine reports it.

export interface ManualAction {
  readonly command?: string;
  readonly verifyCommand?: string;
  readonly resumePhrase?: string;
  readonly hints?: readonly { readonly term: string; readonly detail: string }[];
}

export interface TaskDependency {
  readonly kind?: string;
  readonly capability?: string;
  readonly detail?: string;
  readonly evidence?: readonly string[];
  readonly options?: readonly string[];
  readonly manualAction?: ManualAction;
}

export interface TaskProgress {
  readonly state?: string;
  readonly rounds?: number;
  readonly maxRounds?: number;
  readonly toolCalls?: number;
  readonly tokens?: { readonly total?: number };
  readonly todo?: { readonly done?: number; readonly total?: number };
  readonly checkpointStaleRounds?: number;
  readonly trigger?: string;
}

export interface TaskCheckpoint {
  readonly current?: string;
  readonly blockReason?: string;
  readonly blockedStep?: string;
  readonly nextStep?: string;
  readonly done?: number;
  readonly total?: number;
  readonly completion?: { readonly state?: string; readonly dependency?: TaskDependency };
}

export interface TaskState {
  readonly state: string;
  readonly taskId?: string;
  readonly turnId?: string;
  readonly objective?: string;
  readonly detail?: string;
  readonly brief?: { readonly goal?: string };
  readonly progress?: TaskProgress;
  readonly checkpoint?: TaskCheckpoint;
}

/** A completed task counts as none. */
export function openTask(task: TaskState | null | undefined): TaskState | null {
  return task && task.state !== "completed" ? task : null;
}

export function awaitedDependency(task: TaskState | null): TaskDependency | null {
  const completion = task?.checkpoint?.completion;
  return completion?.state === "awaiting_user" ? (completion.dependency ?? null) : null;
}
