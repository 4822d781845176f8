// Which conversations are busy and what their tasks are doing, kept from the
// engine's task and turn events and from the snapshot taken at connect.

import type { EngineEvent } from "../../engine";
import type { TaskState } from "./engineTasks";

export interface EngineActivity {
  readonly busy: ReadonlySet<string>;
  readonly taskStates: ReadonlyMap<string, TaskState>;
}

export const NO_ACTIVITY: EngineActivity = { busy: new Set(), taskStates: new Map() };

const ACTIVE = new Set(["running", "waiting"]);

function withBusy(activity: EngineActivity, sessionId: string, busy: boolean): ReadonlySet<string> {
  if (activity.busy.has(sessionId) === busy) return activity.busy;
  const next = new Set(activity.busy);
  if (busy) next.add(sessionId);
  else next.delete(sessionId);
  return next;
}

export function applyActivityEvent(activity: EngineActivity, event: EngineEvent): EngineActivity {
  const params: Record<string, unknown> = event;
  const sessionId = typeof params.sessionId === "string" ? params.sessionId : "";
  if (!sessionId) return activity;
  switch (event.method) {
    case "event.task_state": {
      const { method: _method, ...task } = event;
      const taskStates = new Map(activity.taskStates).set(sessionId, task as TaskState);
      return { busy: withBusy(activity, sessionId, ACTIVE.has(String(params.state))), taskStates };
    }
    case "event.turn_start":
      return { ...activity, busy: withBusy(activity, sessionId, true) };
    case "event.turn_end":
      return { ...activity, busy: withBusy(activity, sessionId, false) };
    default:
      return activity;
  }
}
