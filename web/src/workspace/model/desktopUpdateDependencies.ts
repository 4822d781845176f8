// What the update controller is built from in the Workspace interface: the
// desktop update check, the Workspace preferences and lease, and the restart
// command. The snooze is also kept in local storage, so it survives a Core
// that lost it.

import { checkDesktopUpdate, desktopRestartForUpdate, DesktopUpdaterArchitectureError } from "../../native";
import type { DesktopUpdateDependencies } from "./DesktopUpdateController";
import { VERSION_PATTERN } from "./updateVersions";
import { readUpdatePreferences, type UpdatePreferences } from "./workspaceSettings";

export const SNOOZE_STORAGE_KEY = "tavo.desktopUpdateSnooze";

export const UPDATE_ERROR = {
  archMismatch: "ws.updates.archMismatch",
  signatureFailed: "ws.updates.signatureFailed",
  networkFailed: "ws.updates.networkFailed",
} as const;

export function updateErrorKey(failure: unknown): string {
  if (failure instanceof DesktopUpdaterArchitectureError) return UPDATE_ERROR.archMismatch;
  const text = failure instanceof Error ? failure.message : String(failure);
  return /signature|minisign|verification/i.test(text) ? UPDATE_ERROR.signatureFailed : UPDATE_ERROR.networkFailed;
}

function storedSnooze(): UpdatePreferences["snooze"] {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(SNOOZE_STORAGE_KEY) ?? "null");
    if (typeof value !== "object" || value === null) return null;
    const { version, until } = value as { version?: unknown; until?: unknown };
    return typeof version === "string" && VERSION_PATTERN.test(version) && typeof until === "number" && Number.isFinite(until)
      ? { version, until }
      : null;
  } catch {
    return null;
  }
}

function storeSnooze(snooze: UpdatePreferences["snooze"]): void {
  try {
    localStorage.setItem(SNOOZE_STORAGE_KEY, JSON.stringify(snooze));
  } catch {
    // Local storage is a convenience; the Core keeps the preferences.
  }
}

export interface UpdateModel {
  preferences(): Promise<{ readonly updates?: unknown }>;
  saveUpdatePreferences(updates: UpdatePreferences): Promise<unknown>;
  activity(): Promise<{ readonly running: boolean }>;
  prepareUpdate(): Promise<{ readonly id: string }>;
  releaseUpdate(id: string): Promise<unknown>;
}

export function desktopUpdateDependencies(model: UpdateModel): DesktopUpdateDependencies {
  return {
    async load() {
      const preferences = readUpdatePreferences((await model.preferences()).updates);
      return preferences.snooze ? preferences : { ...preferences, snooze: storedSnooze() };
    },
    async save(preferences) {
      await model.saveUpdatePreferences(preferences);
      storeSnooze(preferences.snooze);
    },
    check: checkDesktopUpdate,
    error: updateErrorKey,
    activity: () => model.activity(),
    prepare: () => model.prepareUpdate(),
    release: (id) => model.releaseUpdate(id),
    restart: desktopRestartForUpdate,
  };
}
