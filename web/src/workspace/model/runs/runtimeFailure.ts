// The runtime failure record the Core writes into a conversation's block
// reason after a fixed marker. The text around it is free-form, so the record
// is cut out by hand and checked strictly before anything of it is shown.

import { hasOwn, isObject, type JsonObject } from "../../../lib/json";
import {
  INHERITING_RUNTIMES,
  LOGIN_SOURCES,
  codePointLength,
  inRange,
  isFailureKind,
  isKnownRuntime,
  isNullOr,
  isOneOf,
  isVersion,
  type FailureKind,
  type KnownRuntime,
} from "./fieldChecks";
import { holdsBearerToken, holdsUnmaskedAssignment } from "./secretShapes";

export const FAILURE_MARKER = "tavo_runtime_failure_v1=";

const MAX_REASON_LENGTH = 4096;
const MAX_RECORD_LENGTH = 2048;
const COOLDOWN_SLACK_MS = 31_000;
const MAX_RETRY_AT_MS = 8_640_000_000_000_000;

const CODEX_RPC_METHODS = [
  "initialize",
  "thread/start",
  "thread/resume",
  "turn/start",
  "turn/interrupt",
  "thread/unsubscribe",
  "thread/compact/start",
] as const;

export interface RuntimeFailureRecord {
  readonly runtime: KnownRuntime;
  readonly rpcMethod?: (typeof CODEX_RPC_METHODS)[number];
  readonly rpcTimeoutMs?: number;
  readonly errorFirstLine?: string;
  readonly extensionsIsolation?: "inherited";
  readonly kind: FailureKind;
  readonly version: string | null;
  readonly loginSource: (typeof LOGIN_SOURCES)[number];
  readonly homeMatchesAccount: boolean | null;
  readonly elapsedMs: number;
  readonly retryAtMs: number;
  readonly consecutiveFailures: number;
}

const REQUIRED = [
  "runtime",
  "kind",
  "version",
  "loginSource",
  "homeMatchesAccount",
  "elapsedMs",
  "retryAtMs",
  "consecutiveFailures",
] as const;
const ANSWER_ORDER = [
  "runtime",
  "rpcMethod",
  "rpcTimeoutMs",
  "errorFirstLine",
  "extensionsIsolation",
  "kind",
  "version",
  "loginSource",
  "homeMatchesAccount",
  "elapsedMs",
  "retryAtMs",
  "consecutiveFailures",
] as const;

const LINE_FORBIDDEN = /[\u0000-\u001F\u007F-\u009F\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]/;
const ADDRESS = /(?<![A-Za-z0-9])(?:https?|socks[45]?):\/\//i;
const ABSOLUTE_PATH = /(?:^|[\s"'`(=,:])(?:\/[^\s/]|~[/\\]|[A-Za-z]:[/\\]|\\\\[^\s\\])/;
const EMAIL = /[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+/;
const LONG_RUN = /[A-Za-z0-9_-]{20,}/;
const SECRET_NAMES = /(?:[A-Za-z0-9]*[_-])?(?:api[ _-]?key|key|token|password|secret)/;

// A first line of a runtime's error output that is safe to show as it is.
export function isSafeFirstLine(value: unknown): value is string {
  if (typeof value !== "string") return false;
  const length = codePointLength(value);
  if (length < 1 || length > 320 || value.trim() !== value || LINE_FORBIDDEN.test(value)) return false;
  if (ADDRESS.test(value) || ABSOLUTE_PATH.test(value) || EMAIL.test(value) || LONG_RUN.test(value)) return false;
  return !holdsBearerToken(value) && !holdsUnmaskedAssignment(value, SECRET_NAMES);
}

// The flat object right after the marker, and its keys in the order written;
// null when it is nested, spans lines or runs too long.
function cutFlatObject(text: string): { readonly body: string; readonly keys: readonly string[] } | null {
  if (text[0] !== "{") return null;
  const keys: string[] = [];
  let inString = false;
  let stringStart = 0;
  let lastString: string | null = null;
  for (let i = 1; i < text.length && i < MAX_RECORD_LENGTH; i += 1) {
    const ch = text[i]!;
    if (ch === "\n" || ch === "\r") return null;
    if (inString) {
      if (ch === "\\") i += 1;
      else if (ch === '"') {
        inString = false;
        lastString = text.slice(stringStart, i + 1);
      }
      continue;
    }
    if (ch === '"') {
      inString = true;
      stringStart = i;
    } else if (ch === ":") {
      if (lastString === null) return null;
      try {
        keys.push(JSON.parse(lastString) as string);
      } catch {
        return null;
      }
    } else if (ch === "{" || ch === "[") {
      return null;
    } else if (ch === "}") {
      return { body: text.slice(0, i + 1), keys };
    }
    if (!/\s/.test(ch)) lastString = ch === '"' ? lastString : null;
  }
  return null;
}

function fieldsValid(record: JsonObject, nowMs: number): boolean {
  const codex = record.runtime === "codex";
  const inheriting = INHERITING_RUNTIMES.includes(record.runtime as string);
  return (
    isKnownRuntime(record.runtime) &&
    isFailureKind(record.kind) &&
    isNullOr(record.version, isVersion) &&
    isOneOf(LOGIN_SOURCES, record.loginSource) &&
    isNullOr(record.homeMatchesAccount, (value): value is boolean => typeof value === "boolean") &&
    inRange(0, 600_000)(record.elapsedMs) &&
    inRange(0, MAX_RETRY_AT_MS)(record.retryAtMs) &&
    (record.retryAtMs as number) <= nowMs + COOLDOWN_SLACK_MS &&
    inRange(0, 1000)(record.consecutiveFailures) &&
    (!hasOwn(record, "errorFirstLine") || isSafeFirstLine(record.errorFirstLine)) &&
    (!hasOwn(record, "rpcMethod") || (codex && isOneOf(CODEX_RPC_METHODS, record.rpcMethod))) &&
    (!hasOwn(record, "rpcTimeoutMs") || (codex && inRange(500, 120_000)(record.rpcTimeoutMs))) &&
    (!hasOwn(record, "extensionsIsolation") || (inheriting && record.extensionsIsolation === "inherited"))
  );
}

export function readRuntimeFailure(
  text: string | null | undefined,
  runtimeId?: string | null,
  nowMs: number = Date.now(),
): RuntimeFailureRecord | null {
  if (typeof text !== "string" || text.length > MAX_REASON_LENGTH) return null;
  const at = text.indexOf(FAILURE_MARKER);
  if (at < 0 || text.indexOf(FAILURE_MARKER, at + 1) >= 0) return null;
  const cut = cutFlatObject(text.slice(at + FAILURE_MARKER.length));
  if (!cut || cut.keys.length < 8 || cut.keys.length > 12 || new Set(cut.keys).size !== cut.keys.length) return null;
  let record: unknown;
  try {
    record = JSON.parse(cut.body);
  } catch {
    return null;
  }
  if (!isObject(record)) return null;
  const keysKnown = Object.keys(record).every((key) => isOneOf(ANSWER_ORDER, key));
  if (!keysKnown || !REQUIRED.every((key) => hasOwn(record, key)) || !fieldsValid(record, nowMs)) return null;
  if (runtimeId && record.runtime !== runtimeId) return null;
  const answer: Record<string, unknown> = {};
  for (const key of ANSWER_ORDER) if (hasOwn(record, key)) answer[key] = record[key];
  return Object.freeze(answer) as unknown as RuntimeFailureRecord;
}
