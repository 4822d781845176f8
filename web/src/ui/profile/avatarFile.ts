// An avatar chosen from disk: only the image types the profile names, at
// most 128 KB, and only when the file's first bytes say it is that image.

import { MAX_AVATAR_BYTES } from "../portrait/portraitRules";

export type AvatarProblem = "type" | "size" | "read";

const SIGNATURES: readonly { readonly type: string; readonly matches: (bytes: Uint8Array) => boolean }[] = [
  { type: "image/png", matches: (b) => b.length >= 8 && b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47 && b[4] === 0x0d && b[5] === 0x0a && b[6] === 0x1a && b[7] === 0x0a },
  { type: "image/jpeg", matches: (b) => b.length >= 3 && b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff },
  { type: "image/gif", matches: (b) => b.length >= 6 && String.fromCharCode(...b.slice(0, 6)).match(/^GIF8[79]a$/) !== null },
  {
    type: "image/webp",
    matches: (b) => b.length >= 12 && String.fromCharCode(...b.slice(0, 4)) === "RIFF" && String.fromCharCode(...b.slice(8, 12)) === "WEBP",
  },
];

export const AVATAR_ACCEPT = "image/png,image/jpeg,image/webp,image/gif";

/** The image type the bytes really are, or null for anything else. */
export function sniffImageType(bytes: Uint8Array): string | null {
  return SIGNATURES.find((signature) => signature.matches(bytes))?.type ?? null;
}

function base64(bytes: Uint8Array): string {
  let binary = "";
  for (let index = 0; index < bytes.length; index += 0x8000) binary += String.fromCharCode(...bytes.subarray(index, index + 0x8000));
  return btoa(binary);
}

export interface AvatarFile {
  readonly type: string;
  readonly size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

/** The file as a data URL of its real image type, or why it was refused. */
export async function readAvatarFile(file: AvatarFile): Promise<{ dataUrl: string } | { problem: AvatarProblem }> {
  if (!AVATAR_ACCEPT.split(",").includes(file.type)) return { problem: "type" };
  if (file.size > MAX_AVATAR_BYTES) return { problem: "size" };
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch {
    return { problem: "read" };
  }
  if (bytes.length > MAX_AVATAR_BYTES) return { problem: "size" };
  const type = sniffImageType(bytes);
  if (type === null) return { problem: "type" };
  return { dataUrl: `data:${type};base64,${base64(bytes)}` };
}
