import { isWorkspaceId } from "./ids";
import { isBoolean, isCount, isObject, isString, nullable, optional, readList } from "../../lib/json";

// Records keep the fields they arrived with; the types list only the fields
// checked here, and screens check any others they read themselves.

export interface DirectoryEntry {
  readonly workspaceId: string;
  readonly active: boolean;
  readonly label: string;
  readonly role?: string;
}

export interface WorkspaceDirectory {
  readonly syntheticOnly: boolean;
  readonly executionMode?: string;
  readonly revision: number;
  readonly activeWorkspaceId: string | null;
  readonly workspaces: readonly DirectoryEntry[];
}

export function readDirectoryEntry(value: unknown): DirectoryEntry | null {
  if (!isObject(value)) return null;
  const { workspaceId, active, label, role } = value;
  if (!isWorkspaceId(workspaceId) || !isBoolean(active) || !isString(label) || !optional(role, isString)) return null;
  return { ...value, workspaceId, active, label } as DirectoryEntry;
}

export function readWorkspaceDirectory(value: unknown): WorkspaceDirectory | null {
  if (!isObject(value)) return null;
  const { syntheticOnly, executionMode, revision, activeWorkspaceId } = value;
  if (!isBoolean(syntheticOnly) || !optional(executionMode, isString) || !isCount(revision)) return null;
  if (!nullable(activeWorkspaceId, isWorkspaceId)) return null;
  const workspaces = readList(value.workspaces, readDirectoryEntry);
  if (workspaces === null) return null;
  return { ...value, syntheticOnly, revision, activeWorkspaceId: activeWorkspaceId ?? null, workspaces } as WorkspaceDirectory;
}
