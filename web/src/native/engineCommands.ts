// Choosing the interface and reaching the two engines.

import { isNonNegativeInteger, isOneOf, isString, isStringOrNull } from "./answerShapes";
import { invoke, invokeChecked } from "./bridge";

export const WORKSPACE_ENTRY_MODES = ["workspace", "lab", "legacy"] as const;
export type WorkspaceEntryMode = (typeof WORKSPACE_ENTRY_MODES)[number];

/** Which interface runs; any other answer rejects like a failed command. */
export function workspaceEntryMode(): Promise<WorkspaceEntryMode> {
  return invokeChecked("workspace_entry_mode", undefined, isOneOf(WORKSPACE_ENTRY_MODES));
}

/**
 * Finds, attaches to or starts the Workspace Core. The answer is handed on
 * unchecked: the Workspace client checks the connection record itself
 * (`readWorkspaceDevConnection`) and reports a bad one as its own failure.
 */
export function workspaceConnection(clientLocale?: string): Promise<unknown> {
  return invoke("workspace_connection", clientLocale === undefined ? undefined : { clientLocale });
}

/** The lab build's connection; release builds always reject. Unchecked, as above. */
export function workspaceDevConnection(): Promise<unknown> {
  return invoke("workspace_dev_connection");
}

/** Starts the older engine; answers its process id. */
export function startServe(): Promise<number> {
  return invokeChecked("start_serve", undefined, isNonNegativeInteger);
}

/** The raw discovery record of a live older engine, or null. */
export function readDiscovery(): Promise<string | null> {
  return invokeChecked("read_discovery", undefined, isStringOrNull);
}

/** The last lines of the older engine's log, or "". */
export function readServeLog(): Promise<string> {
  return invokeChecked("read_serve_log", undefined, isString);
}

/** Stops the older engine named by the discovery record, when it is still `expectedPid`. */
export async function terminateLegacyServe(expectedPid: number): Promise<void> {
  await invoke("terminate_legacy_serve", { expectedPid });
}
