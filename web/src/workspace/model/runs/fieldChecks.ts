// Checks shared by the run records. Every record arrives as untrusted JSON.

import { hasExactKeys, hasOwn, isIntegerIn, isObject, type JsonObject } from "../../../lib/json";

export const DAY_MS = 86_400_000;

export const FAILURE_KINDS = [
  "not_installed",
  "version_incompatible",
  "runtime_auth_required",
  "runtime_auth_rejected",
  "runtime_network",
  "runtime_proxy",
  "invalid_model",
  "runtime_quota",
  "runtime_rate_limit",
  "runtime_permission_denied",
  "runtime_crashed",
  "project_not_trusted",
  "timeout",
  "spawn_failed",
  "runtime_failed",
] as const;

export type FailureKind = (typeof FAILURE_KINDS)[number];

// Runtimes whose failures the Core reports in block reasons.
export const KNOWN_RUNTIMES = ["pi", "codex", "claude", "opencode", "gemini", "kimi", "copilot", "cursor", "grok"] as const;
export type KnownRuntime = (typeof KNOWN_RUNTIMES)[number];

// Runtimes that may report their extensions as inherited from the host.
export const INHERITING_RUNTIMES: readonly string[] = ["kimi", "copilot", "cursor", "grok"];

export const LOGIN_SOURCES = ["host", "isolated", "unknown"] as const;

export function isOneOf<T extends string>(list: readonly T[], value: unknown): value is T {
  return (list as readonly unknown[]).includes(value);
}

export const isFailureKind = (value: unknown): value is FailureKind => isOneOf(FAILURE_KINDS, value);
export const isKnownRuntime = (value: unknown): value is KnownRuntime => isOneOf(KNOWN_RUNTIMES, value);

export function isNullOr<T>(value: unknown, check: (value: unknown) => value is T): value is T | null {
  return value === null || check(value);
}

export const inRange = (min: number, max: number) => (value: unknown): value is number => isIntegerIn(value, min, max);

const VERSION = /^\d{1,4}\.\d{1,4}\.\d{1,4}$/;
export const isVersion = (value: unknown): value is string => typeof value === "string" && VERSION.test(value);

// The required fields exactly, plus any of the optional ones.
export function hasFields(record: JsonObject, required: readonly string[], optional: readonly string[] = []): boolean {
  if (!required.every((key) => hasOwn(record, key))) return false;
  const present = optional.filter((key) => hasOwn(record, key));
  return hasExactKeys(record, [...required, ...present]);
}

// A copy with the fields in a fixed order, leaving out absent optional ones.
export function orderedCopy(record: JsonObject, keys: readonly string[]): Record<string, unknown> {
  const copy: Record<string, unknown> = {};
  for (const key of keys) if (hasOwn(record, key)) copy[key] = record[key];
  return copy;
}

export { isObject };

// Counts code points, not UTF-16 units.
export function codePointLength(text: string): number {
  let count = 0;
  for (const _ of text) count += 1;
  return count;
}

// A UTC time text with milliseconds that reads back unchanged.
export function isExactUtcTime(value: unknown): value is string {
  if (typeof value !== "string") return false;
  const time = Date.parse(value);
  return Number.isFinite(time) && new Date(time).toISOString() === value;
}
