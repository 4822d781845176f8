// Which addresses may be shown inside the window: only plain-HTTP services on
// this machine's loopback, on a port the address names.

const MAX_URL_UNITS = 4096;
const LOOPBACK_HOSTS = new Set(["localhost", "127.0.0.1", "::1"]);

function explicitPort(text: string, url: URL): number | null {
  if (url.port !== "") return Number(url.port);
  // The parser drops a port that equals the scheme's default; it was still written.
  const authority = text.slice(text.indexOf("//") + 2).split(/[/?#]/, 1)[0] ?? "";
  const written = /:(\d+)$/.exec(authority);
  return written ? Number(written[1]) : null;
}

/** The normalised address when it is a local preview, else null. */
export function localPreviewUrl(text: string): string | null {
  if (text.length < 1 || text.length > MAX_URL_UNITS) return null;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return null;
  }
  if (url.protocol !== "http:" || url.username !== "" || url.password !== "") return null;
  const port = explicitPort(text, url);
  if (port === null || !Number.isInteger(port) || port < 1 || port > 65535) return null;
  const host = url.hostname.replace(/^\[|\]$/g, "").toLowerCase();
  return LOOPBACK_HOSTS.has(host) ? url.href : null;
}

/** The origin of an http(s) address without user information, else null. */
export function plainOrigin(text: string | undefined): string | null {
  if (!text) return null;
  try {
    const url = new URL(text);
    if (url.protocol !== "http:" && url.protocol !== "https:") return null;
    return url.username === "" && url.password === "" ? url.origin : null;
  } catch {
    return null;
  }
}
