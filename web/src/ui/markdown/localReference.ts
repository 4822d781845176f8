// Which references in a message point at a local file. Those become media
// previews; everything else stays an ordinary (sanitised) element.

const SCHEME = /^[a-z][a-z0-9+.-]*:/i;
const WINDOWS_DRIVE = /^[a-z]:[\\/]/i;
const NEVER_LOCAL = /^(?:https?|data|blob|tavo-media):/i;

/** The local path a reference names, or null when it names something else. */
export function localReference(reference: string): string | null {
  if (reference === "" || reference.startsWith("//")) return null;
  if (NEVER_LOCAL.test(reference)) return null;
  if (/^file:/i.test(reference)) return reference;
  if (SCHEME.test(reference) && !WINDOWS_DRIVE.test(reference)) return null;
  try {
    return decodeURIComponent(reference);
  } catch {
    return null;
  }
}

const FILE_EXTENSION = /\.(?:pdf|zip|xlsx|md|txt)$/i;

export function isPreviewableFile(path: string): boolean {
  return FILE_EXTENSION.test(path);
}
