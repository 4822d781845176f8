// The browser pane shows only pages served on this computer: http or https on
// a loopback name, without credentials.

const LOOPBACK_HOSTS = new Set(["localhost", "127.0.0.1", "[::1]"]);

/** The normalised address, or null when the text is refused. */
export function acceptedPreviewAddress(text: string): string | null {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return null;
  }
  if (url.protocol !== "http:" && url.protocol !== "https:") return null;
  if (url.username !== "" || url.password !== "") return null;
  if (!LOOPBACK_HOSTS.has(url.hostname)) return null;
  return url.href;
}
