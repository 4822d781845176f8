// Shapes of credentials that must never be echoed back to the screen, even
// inside otherwise harmless diagnostic fields.

// Provider API keys, source-hosting access tokens and chat-workspace tokens.
export const PROVIDER_KEY_PREFIXES = ["sk-", "sk_", "AIza", "xai-", "gsk_", "pplx-", "hf_", "r8_", "nvapi-"] as const;
export const HOSTING_TOKEN_PREFIXES = ["ghp_", "gho_", "ghu_", "ghs_", "ghr_", "github_pat_", "glpat-"] as const;
export const CHAT_TOKEN_PREFIXES = ["xoxb-", "xoxp-", "xoxa-", "xoxr-", "xoxs-", "xapp-"] as const;

export const TOKEN_PREFIXES: readonly string[] = [
  ...PROVIDER_KEY_PREFIXES,
  ...HOSTING_TOKEN_PREFIXES,
  ...CHAT_TOKEN_PREFIXES,
];

const CLOUD_ACCESS_KEY_ID = /(?:^|[^A-Z0-9])(?:AKIA|ASIA|AGPA|AIDA|AROA)[A-Z0-9]{16}(?![A-Z0-9])/;
const SECRET_ASSIGNMENT = /(?:password|token|secret)\s*[:=]/i;

// A token prefix at the start of a word.
export function holdsTokenPrefix(text: string): boolean {
  return TOKEN_PREFIXES.some((prefix) => {
    for (let at = text.indexOf(prefix); at >= 0; at = text.indexOf(prefix, at + 1)) {
      if (at === 0 || !/[A-Za-z0-9]/.test(text[at - 1]!)) return true;
    }
    return false;
  });
}

export function beginsWithTokenPrefix(text: string): boolean {
  const lower = text.toLowerCase();
  return TOKEN_PREFIXES.some((prefix) => lower.startsWith(prefix.toLowerCase()));
}

export function looksLikeCredential(text: string): boolean {
  return holdsTokenPrefix(text) || CLOUD_ACCESS_KEY_ID.test(text) || SECRET_ASSIGNMENT.test(text);
}

// Values that only show that a secret was there.
export function isMaskedValue(value: string): boolean {
  return value === "***" || value.toLowerCase() === "[redacted]";
}

// Trailing sentence punctuation is not part of a value.
function isMaskedText(raw: string): boolean {
  return isMaskedValue(raw) || isMaskedValue(raw.replace(/[.)]+$/, ""));
}

// "name: value" or "name=value" for any of the names, with a value that is not masked.
export function holdsUnmaskedAssignment(text: string, names: RegExp): boolean {
  const pattern = new RegExp(`(?<![A-Za-z0-9])(?:${names.source})\\s*[:=]\\s*["']?([^\\s"',;]+)`, "gi");
  for (const match of text.matchAll(pattern)) {
    if (!isMaskedText(match[1] ?? "")) return true;
  }
  return false;
}

// "Bearer" and a token that is not masked.
export function holdsBearerToken(text: string): boolean {
  for (const match of text.matchAll(/(?<![A-Za-z0-9])bearer\s+([^\s"',;]+)/gi)) {
    if (!isMaskedText(match[1] ?? "")) return true;
  }
  return false;
}
