// The reads of the connect sequence: what the window keeps of each answer,
// and the snapshot's task states and approvals as the events they stand for.

import { isObject, type JsonObject } from "../../../lib/json";
import type { EngineClient, EngineEvent } from "../../engine";
import { applyActivityEvent, NO_ACTIVITY, type EngineActivity } from "./engineActivity";
import type { TaskSession, TaskSpace } from "./engineTasks";
import type { EngineCatalogue } from "./lifecycleState";

export function sessionsOf(reply: unknown): TaskSession[] {
  const list = isObject(reply) && Array.isArray(reply.sessions) ? reply.sessions : [];
  return list.filter((entry): entry is TaskSession => isObject(entry) && typeof entry.id === "string");
}

function spacesOf(reply: unknown): Pick<EngineCatalogue, "spaces" | "activeSpaceId"> {
  const record = isObject(reply) ? reply : {};
  const list = Array.isArray(record.spaces) ? record.spaces : [];
  const spaces = list.filter((entry): entry is TaskSpace => isObject(entry) && typeof entry.id === "string");
  return { spaces, activeSpaceId: typeof record.activeId === "string" ? record.activeId : "personal" };
}

/** Asks for the catalogue without waiting; each answer is applied as it comes, failures ignored. */
export function loadCatalogue(client: EngineClient, cwd: string, apply: (change: Partial<EngineCatalogue>) => void): void {
  const keep = (request: () => Promise<unknown>, read: (value: unknown) => Partial<EngineCatalogue>) => {
    request().then((value) => apply(read(value)), () => {});
  };
  keep(() => client.listPlugins(), (plugins) => ({ plugins }));
  keep(() => client.listModels(), (models) => ({ models }));
  keep(() => client.listAgents({ cwd }), (agents) => ({ agents }));
  keep(() => client.listOrganizationConnections(), (organizations) => ({ organizations }));
  keep(() => client.listProviderSettings(), (providers) => ({ providers }));
  keep(
    () => client.listSpaces(),
    (value) => {
      const spaces = spacesOf(value);
      // Automations and artifacts belong to the personal Space.
      if (spaces.activeSpaceId === "personal") {
        keep(() => client.listAutomation(), (automations) => ({ automations }));
        keep(() => client.listArtifacts(), (artifacts) => ({ artifacts }));
      }
      return spaces;
    },
  );
}

export interface SnapshotEvents {
  readonly events: readonly EngineEvent[];
  readonly activity: EngineActivity;
}

export function snapshotEvents(reply: JsonObject): SnapshotEvents {
  const events: EngineEvent[] = [];
  let activity = NO_ACTIVITY;
  for (const task of Array.isArray(reply.taskStates) ? reply.taskStates : []) {
    if (!isObject(task)) continue;
    const event: EngineEvent = { ...task, method: "event.task_state" };
    activity = applyActivityEvent(activity, event);
    events.push(event);
  }
  for (const approval of Array.isArray(reply.approvals) ? reply.approvals : []) {
    if (isObject(approval) && approval.scope === "session") events.push({ ...approval, method: "approval.request" });
  }
  return { events, activity };
}
