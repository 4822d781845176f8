// Update checks, restarts and the update storage record.

import { isBoolean, isNonNegativeInteger, isOneOf, isPlainObject, isRecordOf, isString, isStringOrNull, orNull } from "./answerShapes";
import { invoke, invokeChecked } from "./bridge";

export interface DesktopUpdateInfo {
  readonly arch: string;
  readonly channel: "stable" | "local-candidate";
  readonly desktop: string;
  readonly engine: string;
  readonly isolatedCandidate: boolean;
}

const isDesktopUpdateInfo = isRecordOf<DesktopUpdateInfo>({
  arch: isString,
  channel: isOneOf(["stable", "local-candidate"]),
  desktop: isString,
  engine: isString,
  isolatedCandidate: isBoolean,
});

export function desktopUpdateInfo(): Promise<DesktopUpdateInfo> {
  return invokeChecked("desktop_update_info", undefined, isDesktopUpdateInfo);
}

/** Restarts at once after an installed update; in practice it does not come back. */
export async function desktopRestartForUpdate(): Promise<void> {
  await invoke("desktop_restart_for_update");
}

/** The release manifest's platform key for this machine, or null (always on Linux). */
export function desktopUpdaterTarget(): Promise<string | null> {
  return invokeChecked("desktop_updater_target", undefined, isStringOrNull);
}

/** A newer release, held natively as the resource `rid` of this page. */
export interface DesktopUpdateOffer {
  readonly rid: number;
  readonly currentVersion: string;
  readonly version: string;
  readonly date: string | null;
  readonly body: string | null;
  readonly rawJson: Readonly<Record<string, unknown>>;
}

const isDesktopUpdateOffer = isRecordOf<DesktopUpdateOffer>({
  rid: isNonNegativeInteger,
  currentVersion: isString,
  version: isString,
  date: isStringOrNull,
  body: isStringOrNull,
  rawJson: isPlainObject,
});

/** Checks the stable channel; null when no newer release exists. */
export function desktopCheckUpdate(): Promise<DesktopUpdateOffer | null> {
  return invokeChecked("desktop_check_update", undefined, orNull(isDesktopUpdateOffer));
}

/** True once after a restart for an update; the older interface then starts its bundled engine. */
export function takeUpdateRestartMarker(): Promise<boolean> {
  return invokeChecked("take_update_restart_marker", undefined, isBoolean);
}

/** Leaves the restart marker and restarts; in practice it does not come back. */
export async function restartAfterUpdate(): Promise<void> {
  await invoke("restart_after_update");
}

export interface DesktopUpdateStorageStatus {
  readonly supported: boolean;
  readonly directory: string;
  readonly managedEntries: number;
  readonly managedBytes: number;
  readonly protectedEntries: number;
  readonly removedEntries: number;
  readonly reclaimedBytes: number;
  readonly failedEntries: number;
  readonly scanComplete: boolean;
}

const isDesktopUpdateStorageStatus = isRecordOf<DesktopUpdateStorageStatus>({
  supported: isBoolean,
  directory: isString,
  managedEntries: isNonNegativeInteger,
  managedBytes: isNonNegativeInteger,
  protectedEntries: isNonNegativeInteger,
  removedEntries: isNonNegativeInteger,
  reclaimedBytes: isNonNegativeInteger,
  failedEntries: isNonNegativeInteger,
  scanComplete: isBoolean,
});

export function inspectDesktopUpdateStorage(): Promise<DesktopUpdateStorageStatus> {
  return invokeChecked("inspect_desktop_update_storage", undefined, isDesktopUpdateStorageStatus);
}

export function cleanDesktopUpdateStorage(): Promise<DesktopUpdateStorageStatus> {
  return invokeChecked("clean_desktop_update_storage", undefined, isDesktopUpdateStorageStatus);
}
