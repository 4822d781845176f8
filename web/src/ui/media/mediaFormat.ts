// How a media item is named and measured on its card.

import { mediaSchemeUrl } from "../../native";
import { MEDIA_UNAVAILABLE } from "./mediaTypes";

const MEDIA_ID = /^[a-f0-9]{64}$/;
const CONTROL_CODES = /[\u0000-\u001f\u007f]/g;
const NAME_LIMIT = 160;

/** The tavo-media address of an item; an id of any other form never becomes an address. */
export function mediaUrl(id: string): string {
  if (!MEDIA_ID.test(id)) throw new Error(MEDIA_UNAVAILABLE);
  return mediaSchemeUrl(id);
}

export function fileNameOf(path: string): string {
  const segments = path.split(/[/\\]/);
  try {
    return decodeURIComponent(segments[segments.length - 1] ?? "")
      .replace(CONTROL_CODES, "")
      .slice(0, NAME_LIMIT);
  } catch {
    return "";
  }
}

const MEGABYTE = 1_048_576;

export function sizeText(bytes: number): string {
  if (bytes < MEGABYTE) return `${Math.max(1, Math.round(bytes / 1024))} KB`;
  return `${(bytes / MEGABYTE).toFixed(1)} MB`;
}

export function durationText(seconds: number): string {
  const whole = Math.floor(seconds);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, "0")}`;
}

/** The upper-case subtype of a type: "video/mp4" gives "MP4". */
export function subtypeLabel(mime: string): string {
  return (mime.split("/")[1] ?? "").toUpperCase();
}

/** The type badge of a document: the text after the name's last dot, upper case. */
export function extensionBadge(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot < 0 ? "" : name.slice(dot + 1).toUpperCase();
}
