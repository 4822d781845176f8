// Workspace media items and local files.

import { isArrayOf, isBoolean, isNonNegativeInteger, isOneOf, isPlainObject, isString } from "./answerShapes";
import { invoke, invokeChecked } from "./bridge";

/** Where the page loads a media item from; `id` is 64 lower-case hex digits. */
export function mediaSchemeUrl(id: string): string {
  return `tavo-media://localhost/${id}`;
}

/** Shows the media item's file in the system file manager. */
export async function workspaceMediaReveal(id: string): Promise<void> {
  await invoke("workspace_media_reveal", { id });
}

/** Saves the media item where the user chooses; false when the user cancelled. */
export function workspaceMediaDownload(id: string): Promise<boolean> {
  return invokeChecked("workspace_media_download", { id }, isBoolean);
}

/** Opens the media item's file with the system's default application. */
export async function workspaceFileOpen(id: string): Promise<void> {
  await invoke("workspace_file_open", { id });
}

/** Saves a conversation as a file the user chooses; false when the user cancelled. */
export function workspaceExportConversation(text: string): Promise<boolean> {
  return invokeChecked("workspace_export_conversation", { text }, isBoolean);
}

/** The user's home directory, or "" when it is unknown. */
export function getHome(): Promise<string> {
  return invokeChecked("get_home", undefined, isString);
}

/** Stores a pasted PNG image; answers its absolute path. */
export function writeTempImage(dataBase64: string): Promise<string> {
  return invokeChecked("write_temp_image", { dataBase64 }, isString);
}

export interface AttachmentPathKind {
  readonly path: string;
  readonly kind: "file" | "directory";
  readonly byteSize?: number;
}

const isKind = isOneOf(["file", "directory"]);

function isAttachmentPathKind(value: unknown): value is AttachmentPathKind {
  if (!isPlainObject(value) || !isString(value.path) || !isKind(value.kind)) return false;
  return value.byteSize === undefined || value.byteSize === null || isNonNegativeInteger(value.byteSize);
}

/** Whether each dropped path is a file (with its size) or a directory, in order. */
export function classifyAttachmentPaths(paths: readonly string[]): Promise<AttachmentPathKind[]> {
  return invokeChecked("classify_attachment_paths", { paths }, isArrayOf(isAttachmentPathKind));
}

/** A presentation image as a "data:" URL. */
export function readPresentationImage(path: string): Promise<string> {
  return invokeChecked("read_presentation_image", { path }, isString);
}
