// The running tasks that keep the engine from being switched: every busy
// conversation whose task is absent or still active, worded for the dialog.

import type { Translate } from "../../../i18n/translator";

export interface TaskSession {
  readonly id: string;
  readonly title?: string;
  readonly spaceId?: string;
  readonly cwd?: string;
  readonly source?: string;
  readonly sourceName?: string | null;
  readonly jobId?: string | null;
  readonly updatedAt?: string;
}

export interface TaskState {
  readonly state?: string;
  readonly phase?: string;
  readonly objective?: string;
  readonly brief?: { readonly goal?: string };
}

export interface TaskSpace {
  readonly id: string;
  readonly name?: string;
  readonly kind?: string;
}

export type SessionZone = "chat" | "projects" | "auto" | "other";

export interface EngineTaskRow {
  readonly sessionId: string;
  readonly title: string;
  readonly context: string;
  readonly state: "running" | "waiting" | "stopping";
  readonly statusLabel: string;
  readonly active: boolean;
  readonly updatedAt: string;
  readonly zone: SessionZone;
}

export interface EngineTaskInput {
  readonly sessions: readonly TaskSession[];
  readonly busy: ReadonlySet<string>;
  readonly taskStates: ReadonlyMap<string, TaskState>;
  readonly spaces: readonly TaskSpace[];
  readonly activeSessionId: string | null;
  readonly zoneOf: (session: TaskSession) => SessionZone;
}

const TITLE_LIMIT = 120;
const CONTEXT_LIMIT = 64;
const ACTIVE_STATES = new Set(["running", "waiting"]);

const collapse = (text: string | undefined | null, limit: number) => (text ?? "").replace(/\s+/g, " ").trim().slice(0, limit);

/** Scheduled runs are automations; a conversation in a folder of its own is a project. */
export function sessionZone(session: TaskSession, personalCwd: string): SessionZone {
  if (session.jobId || session.source === "cron") return "auto";
  if (session.cwd && session.cwd !== personalCwd) return "projects";
  return "chat";
}

export function isBlockingTask(sessionId: string, busy: ReadonlySet<string>, taskStates: ReadonlyMap<string, TaskState>): boolean {
  if (!busy.has(sessionId)) return false;
  const task = taskStates.get(sessionId);
  return task === undefined || ACTIVE_STATES.has(task.state ?? "");
}

const ZONE_KEYS: Record<SessionZone, string> = {
  chat: "engineTaskConversation",
  projects: "engineTaskProject",
  auto: "engineTaskAutomation",
  other: "engineTaskUnknown",
};

function taskTitle(session: TaskSession, task: TaskState | undefined, t: Translate): string {
  for (const candidate of [session.title, task?.brief?.goal, task?.objective]) {
    const title = collapse(candidate, TITLE_LIMIT);
    if (title) return title;
  }
  return `${t("engineTaskUnknown")} · ${session.id.slice(0, 8)}`;
}

function taskContext(session: TaskSession, zone: SessionZone, spaces: readonly TaskSpace[], t: Translate): string {
  const space = spaces.find((each) => each.id === session.spaceId);
  const spaceName = collapse(space?.name, CONTEXT_LIMIT) || (session.spaceId === "personal" || space?.kind === "personal" ? t("engineTaskPersonalSpace") : "");
  const place =
    zone === "projects"
      ? (session.cwd ?? "").split(/[\\/]/).filter(Boolean).pop() ?? ""
      : collapse(session.sourceName || session.jobId, CONTEXT_LIMIT);
  const parts: string[] = [];
  for (const part of [spaceName, t(ZONE_KEYS[zone]), place]) {
    if (part && !parts.includes(part)) parts.push(part);
  }
  return parts.join(" · ");
}

function taskState(task: TaskState | undefined): EngineTaskRow["state"] {
  if (task?.phase === "stopping") return "stopping";
  return task?.state === "waiting" ? "waiting" : "running";
}

const STATUS_KEYS = { running: "taskRunning", waiting: "taskWaiting", stopping: "engineTaskStopping" } as const;

export function engineTaskList(input: EngineTaskInput, t: Translate): EngineTaskRow[] {
  const rows = input.sessions
    .filter((session) => isBlockingTask(session.id, input.busy, input.taskStates))
    .map((session): EngineTaskRow => {
      const task = input.taskStates.get(session.id);
      const zone = input.zoneOf(session);
      const state = taskState(task);
      return {
        sessionId: session.id,
        title: taskTitle(session, task, t),
        context: taskContext(session, zone, input.spaces, t),
        state,
        statusLabel: t(STATUS_KEYS[state]),
        active: session.id === input.activeSessionId,
        updatedAt: session.updatedAt ?? "",
        zone,
      };
    });
  return rows.sort(
    (a, b) =>
      Number(b.active) - Number(a.active) ||
      Number(b.state === "waiting") - Number(a.state === "waiting") ||
      (a.updatedAt === b.updatedAt ? 0 : a.updatedAt < b.updatedAt ? 1 : -1) ||
      (a.sessionId < b.sessionId ? -1 : a.sessionId > b.sessionId ? 1 : 0),
  );
}
