// The Workspace's skills, schedules and work records. Every write carries the
// revision of the feature list it was made against, and its answer, a new
// feature list, replaces the caller's. An answer that cannot be read comes
// back as null; a refused or lost request throws as the request did.

import { readFeatureList, readSkillText, type FeatureList, type ScheduleRecord, type SkillText } from "../core/featureList";
import { readWorkRecords, type WorkRecord } from "../core/workRecords";
import type { ModelHost } from "./modelHost";

type Host = Pick<ModelHost, "workspaceRequest">;

/** What `workspace.schedule.save` stores. */
export type ScheduleInput = Pick<ScheduleRecord, "id" | "name" | "schedule" | "tz" | "task" | "agentId" | "enabled">;

export interface FeatureSwitch {
  readonly kind: "skill" | "schedule";
  readonly id: string;
  readonly enabled: boolean;
  // The skill version allowed, or the available version for an update.
  readonly version?: string;
}

export async function listFeatures(host: Host): Promise<FeatureList | null> {
  return readFeatureList(await host.workspaceRequest("workspace.features.list"));
}

export async function switchFeature(host: Host, change: FeatureSwitch, expectedRevision: number): Promise<FeatureList | null> {
  return readFeatureList(await host.workspaceRequest("workspace.features.update", { ...change, expectedRevision }));
}

export async function saveSchedule(host: Host, input: ScheduleInput, expectedRevision: number): Promise<FeatureList | null> {
  return readFeatureList(await host.workspaceRequest("workspace.schedule.save", { input, expectedRevision, approved: true }));
}

export async function deleteSchedule(host: Host, id: string, expectedRevision: number): Promise<FeatureList | null> {
  return readFeatureList(await host.workspaceRequest("workspace.schedule.delete", { id, expectedRevision, approved: true }));
}

export async function readSkill(host: Host, id: string): Promise<SkillText | null> {
  const skill = readSkillText(await host.workspaceRequest("workspace.skill.read", { id }));
  return skill?.id === id ? skill : null;
}

export async function forkSkill(host: Host, id: string, content: string, expectedRevision: number): Promise<FeatureList | null> {
  return readFeatureList(await host.workspaceRequest("workspace.skill.fork", { id, content, expectedRevision, approved: true }));
}

/** Null when the answer is no list of records. */
export async function listWorkRecords(host: Host): Promise<WorkRecord[] | null> {
  return readWorkRecords(await host.workspaceRequest("workspace.tasks"));
}
