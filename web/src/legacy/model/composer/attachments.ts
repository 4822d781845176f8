// The material a draft carries beside its text, and what keeps it from being
// sent: an engine without attachments, an image too large, or a model that
// cannot read images.

export type AttachmentKind = "image" | "file" | "directory";

export interface DraftAttachment {
  readonly id: string;
  readonly kind: AttachmentKind;
  readonly path: string;
  readonly name: string;
  readonly mediaType?: string;
  readonly byteSize?: number;
}

export interface Draft {
  readonly text: string;
  readonly attachments: readonly DraftAttachment[];
}

export const EMPTY_DRAFT: Draft = Object.freeze({ text: "", attachments: Object.freeze([]) as readonly DraftAttachment[] });

export interface ModelAttachmentCapabilities {
  readonly image: { readonly mode: string; readonly maxBytes?: number; readonly viaModel?: string };
}

export type AttachmentProblem =
  | "engine-update-required"
  | "image-too-large"
  | "model-capabilities-loading"
  | "image-unsupported"
  | "image-unknown";

export const ATTACHMENTS_FEATURE = "composer.attachments.v1";
export const DEFAULT_IMAGE_LIMIT = 3_600_000;
// The desktop's pasted-image store refuses anything larger, whatever the model takes.
export const PASTED_IMAGE_STORE_LIMIT = 3_600_000;

const IMAGE_EXTENSIONS = new Set(["png", "jpg", "jpeg", "gif", "webp"]);

let attachmentCounter = 0;

export function nextAttachmentId(now: number = Date.now()): string {
  attachmentCounter += 1;
  return `attachment-${now}-${attachmentCounter}`;
}

function lastComponent(path: string): string {
  const trimmed = path.replace(/[/\\]+$/, "");
  const parts = trimmed.split(/[/\\]/);
  return parts[parts.length - 1] || path;
}

function looksLikeImage(path: string, mediaType?: string): boolean {
  if (mediaType?.startsWith("image/")) return true;
  const name = lastComponent(path);
  const dot = name.lastIndexOf(".");
  return dot >= 0 && IMAGE_EXTENSIONS.has(name.slice(dot + 1).toLowerCase());
}

export function makeAttachment(path: string, kind: AttachmentKind, id: string, mediaType?: string, byteSize?: number): DraftAttachment {
  const resolved: AttachmentKind = kind === "file" && looksLikeImage(path, mediaType) ? "image" : kind;
  const size = typeof byteSize === "number" && Number.isSafeInteger(byteSize) && byteSize >= 0 ? byteSize : undefined;
  return {
    id,
    kind: resolved,
    path,
    name: lastComponent(path),
    ...(mediaType ? { mediaType } : {}),
    ...(size !== undefined ? { byteSize: size } : {}),
  };
}

const positiveSafe = (value: unknown): value is number => typeof value === "number" && Number.isSafeInteger(value) && value > 0;

export function imageByteLimit(capabilities: ModelAttachmentCapabilities | null | undefined): number {
  const limit = capabilities?.image.maxBytes;
  return positiveSafe(limit) ? limit : DEFAULT_IMAGE_LIMIT;
}

/** A pasted image must also fit the desktop's store, which takes no more than its own limit. */
export function pastedImageLimit(capabilities: ModelAttachmentCapabilities | null | undefined): number {
  return Math.min(imageByteLimit(capabilities), PASTED_IMAGE_STORE_LIMIT);
}

export function mergeAttachments(current: readonly DraftAttachment[], added: readonly DraftAttachment[]): DraftAttachment[] {
  const seen = new Set(current.map((entry) => `${entry.kind}\n${entry.path}`));
  const merged = [...current];
  for (const entry of added) {
    const key = `${entry.kind}\n${entry.path}`;
    if (seen.has(key)) continue;
    seen.add(key);
    merged.push(entry);
  }
  return merged;
}

/** `capabilities` null: not known yet for the model in use. */
export function attachmentProblem(
  attachments: readonly DraftAttachment[],
  capabilities: ModelAttachmentCapabilities | null,
  engineSupportsAttachments: boolean,
): AttachmentProblem | null {
  if (attachments.length === 0) return null;
  if (!engineSupportsAttachments) return "engine-update-required";
  const images = attachments.filter((entry) => entry.kind === "image");
  if (images.length === 0) return null;
  const limit = imageByteLimit(capabilities);
  if (images.some((entry) => (entry.byteSize ?? 0) > limit)) return "image-too-large";
  if (!capabilities) return "model-capabilities-loading";
  if (capabilities.image.mode === "unsupported") return "image-unsupported";
  if (capabilities.image.mode === "unknown") return "image-unknown";
  return null;
}
