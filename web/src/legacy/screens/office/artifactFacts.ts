// How the artifact workbench shows sizes and digests.

export function formatSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

export const shortDigest = (sha256: string): string => (sha256.length > 20 ? `${sha256.slice(0, 12)}…${sha256.slice(-8)}` : sha256);

export const localTime = (iso: string): string => {
  const time = Date.parse(iso);
  return Number.isNaN(time) ? "" : new Date(time).toLocaleString();
};
