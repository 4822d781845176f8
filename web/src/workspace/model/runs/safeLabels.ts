// Texts from a runtime that the screens may show: a tool's target and the
// model's name. Anything that could be a path, an address or a secret is refused.

import { codePointLength } from "./fieldChecks";
import { beginsWithTokenPrefix, looksLikeCredential } from "./secretShapes";

const LABEL_FORBIDDEN = /[\u0000-\u001F\u007F-\u009F\u200B-\u200F\u202A-\u202E\u2060-\u206F/\\<>:@?#]/;
const ENCODED_SLASH = /%2f|%5c/i;
const KEY_FILE = /\.(pem|key|p12|pfx)$/i;
const ENV_FILE = /^\.env(\..*)?$/i;
const PRIVATE_DIRECTORIES = [".tavo", ".codex", ".claude", ".gemini", ".kimi", ".ssh", ".aws", ".npmrc"];
const SECRET_NAMES = ["credential", "credentials", "secret", "secrets", "auth.json"];
const HEX_NAME = /^[0-9a-f]{24,}(\.[^.]*)?$/i;

export function isSafeTargetLabel(value: unknown): value is string {
  if (typeof value !== "string") return false;
  const length = codePointLength(value);
  if (length < 1 || length > 40 || value.trim() !== value) return false;
  if (value === "." || value === "..") return false;
  if (LABEL_FORBIDDEN.test(value) || ENCODED_SLASH.test(value) || looksLikeCredential(value)) return false;
  const lower = value.toLowerCase();
  if (KEY_FILE.test(value) || ENV_FILE.test(value)) return false;
  if (PRIVATE_DIRECTORIES.includes(lower) || SECRET_NAMES.includes(lower)) return false;
  return !HEX_NAME.test(value);
}

const MODEL_TEXT = /^[A-Za-z0-9][A-Za-z0-9._:+/-]*$/;
const MODEL_FORBIDDEN_START = /^(https?:|[A-Za-z]:[/\\]|bearer)/i;
const PRIVATE_SEGMENTS = ["users", "home", "credential", "credentials", "secret", "secrets"];
const LONG_HEX = /[0-9a-f]{32,}/i;

export function isModelText(value: unknown): value is string {
  if (typeof value !== "string" || value.length > 160 || value.trim() !== value) return false;
  if (!MODEL_TEXT.test(value) || MODEL_FORBIDDEN_START.test(value) || beginsWithTokenPrefix(value)) return false;
  if (value.split("/").some((segment) => PRIVATE_SEGMENTS.includes(segment.toLowerCase()))) return false;
  return !LONG_HEX.test(value);
}
