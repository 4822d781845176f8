// The board's state across organizations: per profile its revision and its
// snapshot, per task its details, the selection and the open task. Answers
// carry the generation they were asked with; a later read makes them stale.

import type { DeskConnection, DeskSnapshot, DeskTaskDetails, OrganizationRecord } from "./deskRecords";

export type EntryPhase = "idle" | "loading" | "ready" | "error";

export interface DeskEntry<T> {
  readonly generation: number;
  readonly phase: EntryPhase;
  readonly data?: T;
  readonly error?: string;
}

export interface OpenTask {
  readonly profileId: string;
  readonly taskId: string;
}

export interface DeskBoardState {
  readonly revisionsByProfile: ReadonlyMap<string, string>;
  readonly snapshotsByProfile: ReadonlyMap<string, DeskEntry<DeskSnapshot>>;
  readonly tasksByKey: ReadonlyMap<string, DeskEntry<DeskTaskDetails>>;
  readonly selectedProfileId?: string;
  readonly openTask?: OpenTask;
}

export type DeskBoardAction =
  | { readonly type: "reset" }
  | { readonly type: "directorySynced"; readonly profiles: readonly { readonly profileId: string; readonly revision: string }[]; readonly preferredProfileId?: string }
  | { readonly type: "selectProfile"; readonly profileId: string }
  | { readonly type: "snapshotStarted"; readonly profileId: string; readonly generation: number }
  | { readonly type: "snapshotSucceeded"; readonly profileId: string; readonly generation: number; readonly data: DeskSnapshot }
  | { readonly type: "snapshotFailed"; readonly profileId: string; readonly generation: number; readonly error: string }
  | { readonly type: "openTask"; readonly profileId: string; readonly taskId: string }
  | { readonly type: "closeTask" }
  | { readonly type: "taskStarted"; readonly profileId: string; readonly taskId: string; readonly generation: number }
  | { readonly type: "taskSucceeded"; readonly profileId: string; readonly taskId: string; readonly generation: number; readonly data: DeskTaskDetails }
  | { readonly type: "taskFailed"; readonly profileId: string; readonly taskId: string; readonly generation: number; readonly error: string };

export const EMPTY_DESK_BOARD: DeskBoardState = { revisionsByProfile: new Map(), snapshotsByProfile: new Map(), tasksByKey: new Map() };

const IDLE: DeskEntry<never> = { generation: 0, phase: "idle" };

/** The key of one task's entry; a NUL cannot occur in either id. */
export function deskTaskKey(profileId: string, taskId: string): string {
  return `${profileId}\u0000${taskId}`;
}

const profileOfKey = (key: string) => key.slice(0, key.indexOf("\u0000"));

export function entryOf<T>(entries: ReadonlyMap<string, DeskEntry<T>>, key: string): DeskEntry<T> {
  return entries.get(key) ?? IDLE;
}

/** What makes a profile's cached desk data stale when it changes: the enrolment and the desk binding. */
export function profileRevision(organization: Pick<OrganizationRecord, "gatewayUrl" | "enrolledAt" | "accessState">, desk: DeskConnection | undefined): string {
  return JSON.stringify([
    organization.gatewayUrl,
    organization.enrolledAt || "",
    organization.accessState,
    desk?.bindingRevision || "",
    desk?.configured === true,
    desk?.needsRebind === true,
    desk?.host || "",
    desk?.agentId || "",
  ]);
}

function withEntry<T>(entries: ReadonlyMap<string, DeskEntry<T>>, key: string, entry: DeskEntry<T>): Map<string, DeskEntry<T>> {
  const next = new Map(entries);
  next.set(key, entry);
  return next;
}

// Applies a finished read only while it is the entry's newest.
function settle<T>(entries: ReadonlyMap<string, DeskEntry<T>>, key: string, generation: number, outcome: { data: T } | { error: string }): ReadonlyMap<string, DeskEntry<T>> | null {
  const entry = entryOf(entries, key);
  if (entry.generation !== generation) return null;
  const settled: DeskEntry<T> = "data" in outcome ? { generation, phase: "ready", data: outcome.data } : { generation, phase: "error", data: entry.data, error: outcome.error };
  return withEntry(entries, key, settled);
}

function synced(state: DeskBoardState, profiles: readonly { profileId: string; revision: string }[], preferred: string | undefined): DeskBoardState {
  const unchanged = new Set(profiles.filter((profile) => state.revisionsByProfile.get(profile.profileId) === profile.revision).map((profile) => profile.profileId));
  const known = new Set(profiles.map((profile) => profile.profileId));
  const selected = state.selectedProfileId !== undefined && known.has(state.selectedProfileId)
    ? state.selectedProfileId
    : preferred !== undefined && known.has(preferred)
      ? preferred
      : profiles[0]?.profileId;
  return {
    revisionsByProfile: new Map(profiles.map((profile) => [profile.profileId, profile.revision])),
    snapshotsByProfile: new Map([...state.snapshotsByProfile].filter(([profileId]) => unchanged.has(profileId))),
    tasksByKey: new Map([...state.tasksByKey].filter(([key]) => unchanged.has(profileOfKey(key)))),
    ...(selected !== undefined ? { selectedProfileId: selected } : {}),
    ...(state.openTask && unchanged.has(state.openTask.profileId) ? { openTask: state.openTask } : {}),
  };
}

export function deskBoardReducer(state: DeskBoardState, action: DeskBoardAction): DeskBoardState {
  switch (action.type) {
    case "reset":
      return EMPTY_DESK_BOARD;
    case "directorySynced":
      return synced(state, action.profiles, action.preferredProfileId);
    case "selectProfile":
      return { ...state, selectedProfileId: action.profileId };
    case "snapshotStarted": {
      const entry = entryOf(state.snapshotsByProfile, action.profileId);
      return { ...state, snapshotsByProfile: withEntry(state.snapshotsByProfile, action.profileId, { generation: action.generation, phase: "loading", data: entry.data }) };
    }
    case "snapshotSucceeded": {
      if (action.data.profileId !== action.profileId) return state;
      const next = settle(state.snapshotsByProfile, action.profileId, action.generation, { data: action.data });
      return next ? { ...state, snapshotsByProfile: next } : state;
    }
    case "snapshotFailed": {
      const next = settle(state.snapshotsByProfile, action.profileId, action.generation, { error: action.error });
      return next ? { ...state, snapshotsByProfile: next } : state;
    }
    case "openTask":
      return { ...state, openTask: { profileId: action.profileId, taskId: action.taskId } };
    case "closeTask": {
      const { openTask: _closed, ...rest } = state;
      return rest;
    }
    case "taskStarted": {
      const key = deskTaskKey(action.profileId, action.taskId);
      const entry = entryOf(state.tasksByKey, key);
      return { ...state, tasksByKey: withEntry(state.tasksByKey, key, { generation: action.generation, phase: "loading", data: entry.data }) };
    }
    case "taskSucceeded": {
      if (action.data.profileId !== action.profileId || action.data.task.id !== action.taskId) return state;
      const next = settle(state.tasksByKey, deskTaskKey(action.profileId, action.taskId), action.generation, { data: action.data });
      return next ? { ...state, tasksByKey: next } : state;
    }
    case "taskFailed": {
      const next = settle(state.tasksByKey, deskTaskKey(action.profileId, action.taskId), action.generation, { error: action.error });
      return next ? { ...state, tasksByKey: next } : state;
    }
  }
}
