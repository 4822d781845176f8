// A company Space whose access lapsed answers with an organization-access
// failure; the window then treats the Space as unavailable.

const DESCRIBED = /(?:organization|company)[\s\S]*?(?:access|authorization|credential|role|policy)[\s\S]*?(?:expired|revoked|rejected|http\s+(?:401|403))/i;
const REFUSED = /(?:organization|company)[\s\S]*?(?:access|connection|authorization)/i;
const ACCESS_DENIED = -32001;

export function isCompanyAccessFailure(error: unknown): boolean {
  const message = error instanceof Error ? error.message : typeof error === "string" ? error : "";
  const code = (error as { code?: unknown } | null)?.code;
  return DESCRIBED.test(message) || (code === ACCESS_DENIED && REFUSED.test(message));
}

/** Where personal conversations live; null while the home is unknown. A literal "~" is never sent. */
export function personalWorkspace(home: string | null | undefined): string | null {
  const trimmed = (home ?? "").replace(/\/+$/, "");
  return trimmed.startsWith("/") ? `${trimmed}/.tavo/workspace` : null;
}
