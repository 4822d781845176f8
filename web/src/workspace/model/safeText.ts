// Free text from a runtime's summary, shown as it is only when it carries no
// control characters and nothing shaped like a secret.

import { holdsBearerToken, holdsUnmaskedAssignment } from "./runs/secretShapes";

export const MAX_SAFE_TEXT_BYTES = 2000;

const FORBIDDEN = /[\u0000-\u0008\u000B-\u001F\u007F-\u009F\u202A-\u202E\u2066-\u2069]/;
const PRIVATE_KEY_BLOCK = /-----BEGIN (?:[A-Z0-9]+ )*PRIVATE KEY-----/;
const SECRET_NAMES = /api[ _-]?key|password|secret|token/;

export function utf8Length(text: string): number {
  return new TextEncoder().encode(text).length;
}

export function isSafeText(value: unknown): value is string {
  if (typeof value !== "string" || value.trim() !== value || FORBIDDEN.test(value)) return false;
  if (utf8Length(value) > MAX_SAFE_TEXT_BYTES || PRIVATE_KEY_BLOCK.test(value)) return false;
  return !holdsBearerToken(value) && !holdsUnmaskedAssignment(value, SECRET_NAMES);
}
