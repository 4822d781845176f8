// The Workspace's name, the Workspace preferences, activity and the update
// lease. Preference writes read first and send only their own fields with
// the revision they read, so a stale write is refused, never merged.

import { MessageKeyError } from "../core/errors";
import { isBoolean, isCount, isObject, isString } from "../../lib/json";
import { readActivity, readUpdateLease } from "../core/methodResults";
import type { ModelHost } from "./modelHost";
import { NOTICE } from "./notices";

export interface UpdatePreferences {
  readonly autoCheck: boolean;
  readonly lastChecked: number | null;
  readonly skippedVersion: string | null;
  readonly snooze: { readonly version: string; readonly until: number } | null;
}

export type ExecutionDetails = "brief" | "detailed";

export interface WorkspacePreferences {
  readonly theme: string;
  readonly revision: number;
  readonly readOnly?: boolean;
  readonly updates?: unknown;
  readonly executionDetails?: ExecutionDetails;
  readonly collapseDetails?: boolean;
  readonly alwaysShowTimingDiagnostics?: boolean;
}

export const DEFAULT_UPDATE_PREFERENCES: UpdatePreferences = Object.freeze({
  autoCheck: true,
  lastChecked: null,
  skippedVersion: null,
  snooze: null,
});

function readPreferences(value: unknown): WorkspacePreferences {
  if (!isObject(value) || !isString(value.theme) || !isCount(value.revision)) throw new MessageKeyError(NOTICE.invalidView);
  return value as unknown as WorkspacePreferences;
}

// Missing or broken fields fall back to their defaults one by one.
export function readUpdatePreferences(value: unknown): UpdatePreferences {
  if (!isObject(value)) return DEFAULT_UPDATE_PREFERENCES;
  const snooze = value.snooze;
  return {
    autoCheck: isBoolean(value.autoCheck) ? value.autoCheck : true,
    lastChecked: isCount(value.lastChecked) ? value.lastChecked : null,
    skippedVersion: isString(value.skippedVersion) ? value.skippedVersion : null,
    snooze:
      isObject(snooze) && isString(snooze.version) && isCount(snooze.until)
        ? { version: snooze.version, until: snooze.until }
        : null,
  };
}

export async function renameWorkspace(host: ModelHost, label: string, workspaceId: string): Promise<void> {
  const { workspace, directory } = host.getSnapshot();
  if (workspace?.workspaceId !== workspaceId || !directory) throw new MessageKeyError(NOTICE.scopeChanged);
  await host.workspaceRequest("workspace.rename", { label, expectedRevision: directory.revision });
  await host.loadDirectory();
  if (host.getSnapshot().workspace?.workspaceId === workspaceId) await host.refresh();
}

export async function preferences(host: ModelHost): Promise<WorkspacePreferences> {
  return readPreferences(await host.call("workspace.preferences.get"));
}

export async function savePreference(host: ModelHost, theme: string, expectedRevision: number): Promise<WorkspacePreferences> {
  return readPreferences(await host.call("workspace.preferences.set", { theme, expectedRevision }));
}

async function saveFields(host: ModelHost, fields: Record<string, unknown>): Promise<WorkspacePreferences> {
  const current = await preferences(host);
  const answer = await host.call("workspace.preferences.set", {
    theme: current.theme,
    expectedRevision: current.revision,
    ...fields,
  });
  return readPreferences(answer);
}

export const saveDisplayPreference = (host: ModelHost, executionDetails: ExecutionDetails, collapseDetails: boolean) =>
  saveFields(host, { executionDetails, collapseDetails });

export const saveTimingDiagnosticsPreference = (host: ModelHost, alwaysShowTimingDiagnostics: boolean) =>
  saveFields(host, { alwaysShowTimingDiagnostics });

export const saveUpdatePreferences = (host: ModelHost, updates: UpdatePreferences) => saveFields(host, { updates });

export async function activity(host: ModelHost): Promise<{ readonly running: boolean }> {
  const answer = readActivity(await host.call("workspace.activity"));
  if (!answer) throw new MessageKeyError(NOTICE.invalidView);
  return answer;
}

export async function prepareUpdate(host: ModelHost): Promise<{ readonly id: string }> {
  const lease = readUpdateLease(await host.call("workspace.update.prepare", { approved: true }));
  if (!lease) throw new MessageKeyError(NOTICE.invalidView);
  return lease;
}

export async function releaseUpdate(host: ModelHost, id: string): Promise<void> {
  await host.call("workspace.update.release", { id });
}
