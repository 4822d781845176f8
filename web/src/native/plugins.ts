// The framework's plugin commands that the front end uses.

import { isArrayOf, isBoolean, isFiniteNumber, isNonNegativeInteger, isPlainObject, isString, isStringOrNull } from "./answerShapes";
import { invoke, invokeChecked, registerCallback, unregisterCallback } from "./bridge";

export interface DesktopEvent {
  readonly event: string;
  readonly id: number;
  readonly payload: unknown;
}

export type Unlisten = () => Promise<void>;

function isDesktopEvent(value: unknown): value is DesktopEvent {
  return isPlainObject(value) && isString(value.event) && isNonNegativeInteger(value.id);
}

/** Hears a named window event until the answered function is called. */
export async function listen(event: string, handler: (message: DesktopEvent) => void): Promise<Unlisten> {
  const callbackId = registerCallback((message) => {
    if (isDesktopEvent(message)) handler(message);
  });
  let eventId: number;
  try {
    eventId = await invokeChecked("plugin:event|listen", { event, handler: callbackId }, isNonNegativeInteger);
  } catch (reason) {
    unregisterCallback(callbackId);
    throw reason;
  }
  let listening = true;
  return async () => {
    if (!listening) return;
    listening = false;
    unregisterCallback(callbackId);
    await invoke("plugin:event|unlisten", { event, eventId });
  };
}

export type FileDropKind = "enter" | "over" | "drop" | "leave";

export interface FileDrop {
  readonly kind: FileDropKind;
  readonly paths: readonly string[];
  readonly position: { readonly x: number; readonly y: number } | null;
}

const DROP_EVENTS: Readonly<Record<FileDropKind, string>> = {
  enter: "tavo://drag-enter",
  over: "tavo://drag-over",
  drop: "tavo://drag-drop",
  leave: "tavo://drag-leave",
};

function fileDropFrom(kind: FileDropKind, payload: unknown): FileDrop {
  const record = isPlainObject(payload) ? payload : {};
  const paths = isArrayOf(isString)(record.paths) ? record.paths : [];
  const at = isPlainObject(record.position) ? record.position : null;
  const position = at && isFiniteNumber(at.x) && isFiniteNumber(at.y) ? { x: at.x, y: at.y } : null;
  return { kind, paths, position };
}

/** Hears files dragged over and dropped on the window, with their paths. */
export async function onFileDrop(handler: (drop: FileDrop) => void): Promise<Unlisten> {
  const stops: Unlisten[] = [];
  const stopAll: Unlisten = async () => {
    await Promise.allSettled(stops.splice(0).map((stop) => stop()));
  };
  try {
    for (const [kind, event] of Object.entries(DROP_EVENTS) as [FileDropKind, string][]) {
      stops.push(await listen(event, (message) => handler(fileDropFrom(kind, message.payload))));
    }
  } catch (reason) {
    await stopAll();
    throw reason;
  }
  return stopAll;
}

export interface DialogFilter {
  readonly name: string;
  readonly extensions: readonly string[];
}

export interface SaveDialogOptions {
  readonly title?: string;
  readonly defaultPath?: string;
  readonly filters?: readonly DialogFilter[];
}

export interface OpenDialogOptions extends SaveDialogOptions {
  readonly directory?: boolean;
  readonly multiple?: boolean;
}

const isDialogChoice = (value: unknown): value is string | string[] | null =>
  isStringOrNull(value) || isArrayOf(isString)(value);

/** The chosen path (a list when `multiple`), or null when the user cancelled. */
export function openDialog(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invokeChecked("plugin:dialog|open", { options }, isDialogChoice);
}

/** The chosen destination, or null when the user cancelled. */
export function saveDialog(options: SaveDialogOptions = {}): Promise<string | null> {
  return invokeChecked("plugin:dialog|save", { options }, isStringOrNull);
}

/** Opens a web or mail link with the system's default handler. */
export async function openUrl(url: string): Promise<void> {
  await invoke("plugin:opener|open_url", { url });
}

export function appVersion(): Promise<string> {
  return invokeChecked("plugin:app|version", undefined, isString);
}

export function isNotificationPermissionGranted(): Promise<boolean> {
  return invokeChecked("plugin:notification|is_permission_granted", undefined, isBoolean);
}

/** Asks the user to allow desktop notifications; answers the permission state. */
export function requestNotificationPermission(): Promise<unknown> {
  return invoke("plugin:notification|request_permission");
}

/** The labels of the application's open windows. */
export function getAllWindows(): Promise<string[]> {
  return invokeChecked("plugin:window|get_all_windows", undefined, isArrayOf(isString));
}

export interface WebviewWindowOptions {
  readonly label: string;
  readonly url: string;
  readonly title?: string;
  readonly width?: number;
  readonly height?: number;
}

/** Opens a panel's local web page in a window of its own. */
export async function createWebviewWindow(options: WebviewWindowOptions): Promise<void> {
  await invoke("plugin:webview|create_webview_window", { options });
}

/** Releases a native resource held for this page, such as an update handle. */
export async function closeResource(rid: number): Promise<void> {
  await invoke("plugin:resources|close", { rid });
}

/** Progress of an update download, as the updater plugin reports it. */
export type UpdaterEvent =
  | { readonly event: "Started"; readonly data: { readonly contentLength: number | null } }
  | { readonly event: "Progress"; readonly data: { readonly chunkLength: number } }
  | { readonly event: "Finished" };

function isUpdaterEvent(value: unknown): value is UpdaterEvent {
  return isPlainObject(value) && (value.event === "Started" || value.event === "Progress" || value.event === "Finished");
}

async function withProgress<T>(onEvent: (event: UpdaterEvent) => void, call: (callbackId: number) => Promise<T>): Promise<T> {
  const callbackId = registerCallback((message) => {
    if (isUpdaterEvent(message)) onEvent(message);
  });
  try {
    return await call(callbackId);
  } finally {
    unregisterCallback(callbackId);
  }
}

/** Downloads the update held as `rid`; answers the resource of the downloaded bytes. */
export function updaterDownload(
  rid: number,
  onEvent: (event: UpdaterEvent) => void,
  options: Readonly<Record<string, unknown>> = {},
): Promise<number> {
  return withProgress(onEvent, (callbackId) =>
    invokeChecked("plugin:updater|download", { ...options, onEvent: callbackId, rid }, isNonNegativeInteger),
  );
}

/** Installs downloaded bytes; the download's resource is released. */
export async function updaterInstall(updateRid: number, bytesRid: number): Promise<void> {
  await invoke("plugin:updater|install", { updateRid, bytesRid });
}

export async function updaterDownloadAndInstall(
  rid: number,
  onEvent: (event: UpdaterEvent) => void,
  options: Readonly<Record<string, unknown>> = {},
): Promise<void> {
  await withProgress(onEvent, (callbackId) =>
    invoke("plugin:updater|download_and_install", { ...options, onEvent: callbackId, rid }),
  );
}
