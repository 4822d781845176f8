// Small desk records for the model's tests.

import type { DeskActor, DeskSnapshot, DeskTask, DeskTaskDetails } from "./deskRecords";

export function task(change: Partial<DeskTask> = {}): DeskTask {
  return {
    id: "T-1",
    title: "Fix the export",
    excerpt: "",
    body: "",
    kind: "dispatch",
    state: "open",
    risk: "low",
    ackedBy: "",
    priority: "normal",
    severity: "minor",
    createdBy: "lin",
    claimedBy: "",
    claimedSessionId: "",
    claimExpiresAt: 0,
    releaseVersion: "",
    verificationSteps: "",
    sourceCount: 0,
    occurrenceCount: 1,
    slaDueAt: 0,
    updatedAt: 0,
    ...change,
  };
}

export const owner: DeskActor = { id: "ava", name: "Ava", client: "Desktop", role: "owner" };
export const member: DeskActor = { id: "max", name: "Max", client: "Desktop", role: "member" };

export function snapshot(profileId: string, tasks: DeskTask[] = []): DeskSnapshot {
  return { profileId, fetchedAt: 1, truncated: false, me: owner, tasks, agents: [], events: [], circles: [] };
}

export function details(profileId: string, taskId: string): DeskTaskDetails {
  return { profileId, task: task({ id: taskId }), events: [], comments: [], sources: [], diffs: [] };
}
