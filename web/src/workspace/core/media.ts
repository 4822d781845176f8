import type { LoadResult, MediaItem } from "../../ui/media/mediaTypes";
import { isMediaId } from "./ids";
import { isIntegerIn, isObject } from "../../lib/json";

export const ACCEPTED_MEDIA_TYPES: readonly string[] = Object.freeze([
  "image/png",
  "image/jpeg",
  "image/gif",
  "image/webp",
  "video/mp4",
  "video/quicktime",
  "video/webm",
  "application/pdf",
  "application/zip",
  "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
  "text/markdown",
  "text/plain",
]);

// The records are the ones the media preview works with; the Core's answers are
// checked against them here.
export type { MediaItem } from "../../ui/media/mediaTypes";
export type MediaDescription = LoadResult;

export function readMediaItem(value: unknown): MediaItem | null {
  if (!isObject(value)) return null;
  const { id, mime, bytes } = value;
  if (!isMediaId(id) || !ACCEPTED_MEDIA_TYPES.includes(mime as string)) return null;
  if (!isIntegerIn(bytes, 1, Number.MAX_SAFE_INTEGER)) return null;
  return { id, mime: mime as string, bytes };
}

export function readMediaDescription(value: unknown): MediaDescription | null {
  if (!isObject(value)) return null;
  switch (value.state) {
    case "ready": {
      const media = readMediaItem(value.media);
      return media ? { state: "ready", media } : null;
    }
    case "outside":
    case "missing":
      return { state: value.state };
    case "failed": {
      const { reason } = value;
      if (reason === undefined || reason === null) return { state: "failed" };
      return reason === "symlink" || reason === "path_spelling" ? { state: "failed", reason } : null;
    }
    default:
      return null;
  }
}
