// The runtime's report of one run attempt: which runtime, its state, and the
// stage events measured along the way.

import { isLowerUuid } from "../../core/ids";
import { hasOwn, isObject, type JsonObject } from "../../../lib/json";
import {
  DAY_MS,
  INHERITING_RUNTIMES,
  LOGIN_SOURCES,
  hasFields,
  inRange,
  isExactUtcTime,
  isFailureKind,
  isNullOr,
  isOneOf,
  isVersion,
  orderedCopy,
  type FailureKind,
} from "./fieldChecks";
import { ATTEMPT_FIELDS, isAttemptIdentity, type AttemptIdentity } from "./messageTiming";
import { isModelText } from "./safeLabels";
import { validStageEvent, type StageEvent } from "./stageEvent";

export const REPORT_RUNTIMES = ["tavo", "pi", "opencode", "codex", "claude", "agy", "gemini", "kimi", "copilot", "cursor", "grok"] as const;
export const REPORT_STATES = ["running", "completed", "blocked", "cancelled", "error", "incomplete"] as const;
const EFFORTS = ["off", "minimal", "low", "medium", "high", "xhigh", "max"] as const;

export const MAX_STAGE_EVENTS = 256;

export interface ReportRuntime {
  readonly id: (typeof REPORT_RUNTIMES)[number];
  readonly version: string | null;
  readonly loginSource: (typeof LOGIN_SOURCES)[number];
  readonly model: string | null;
  readonly effort: (typeof EFFORTS)[number] | null;
  readonly extensionsIsolation?: "inherited";
  readonly effortSource?: "auto" | "user" | "default";
}

export interface StageReport extends AttemptIdentity {
  readonly schemaVersion: 1;
  readonly runtime: ReportRuntime;
  readonly state: (typeof REPORT_STATES)[number];
  readonly durationMs: number | null;
  readonly errorKind: FailureKind | null;
  readonly events: readonly StageEvent[];
  readonly droppedEvents: number;
  readonly provenance?: { readonly startedAt: string; readonly coreInstanceId: string };
  readonly contextTokens?: number;
}

const RUNTIME_FIELDS = ["id", "version", "loginSource", "model", "effort"] as const;
const RUNTIME_OPTIONAL = ["extensionsIsolation", "effortSource"] as const;
const REPORT_FIELDS = [
  "schemaVersion",
  ...ATTEMPT_FIELDS,
  "runtime",
  "state",
  "durationMs",
  "errorKind",
  "events",
  "droppedEvents",
] as const;
const REPORT_OPTIONAL = ["provenance", "contextTokens"] as const;

function validRuntime(value: unknown): ReportRuntime | null {
  if (!isObject(value) || !hasFields(value, RUNTIME_FIELDS, RUNTIME_OPTIONAL)) return null;
  const valid =
    isOneOf(REPORT_RUNTIMES, value.id) &&
    isNullOr(value.version, isVersion) &&
    isOneOf(LOGIN_SOURCES, value.loginSource) &&
    isNullOr(value.model, isModelText) &&
    isNullOr(value.effort, (effort): effort is string => isOneOf(EFFORTS, effort)) &&
    (!hasOwn(value, "extensionsIsolation") ||
      (value.extensionsIsolation === "inherited" && INHERITING_RUNTIMES.includes(value.id as string))) &&
    (!hasOwn(value, "effortSource") || isOneOf(["auto", "user", "default"], value.effortSource));
  return valid ? (Object.freeze(orderedCopy(value, [...RUNTIME_FIELDS, ...RUNTIME_OPTIONAL])) as unknown as ReportRuntime) : null;
}

function validProvenance(value: unknown): boolean {
  return (
    isObject(value) &&
    hasFields(value, ["startedAt", "coreInstanceId"]) &&
    isExactUtcTime(value.startedAt) &&
    isLowerUuid(value.coreInstanceId)
  );
}

function validEvents(value: unknown): StageEvent[] | null {
  if (!Array.isArray(value) || value.length > MAX_STAGE_EVENTS) return null;
  const events: StageEvent[] = [];
  for (const entry of value) {
    const event = validStageEvent(entry);
    if (!event) return null;
    events.push(event);
  }
  return events;
}

const FINAL_OUTCOME: Readonly<Record<string, string>> = { completed: "completed", cancelled: "cancelled" };

// The order of the events, and how they agree with the report's own state.
function eventsAgree(report: JsonObject, events: readonly StageEvent[]): boolean {
  const durationMs = report.durationMs as number | null;
  for (let i = 0; i < events.length; i += 1) {
    const event = events[i]!;
    const previous = events[i - 1];
    if (previous && (event.seq <= previous.seq || event.offsetMs < previous.offsetMs)) return false;
    if (durationMs !== null && event.offsetMs > durationMs) return false;
    if (event.kind === "complete" && i !== events.length - 1) return false;
  }
  for (const once of ["first_token", "first_output"]) {
    if (events.filter((event) => event.kind === once).length > 1) return false;
  }
  const last = events[events.length - 1];
  if (report.state === "running" || report.state === "incomplete") {
    return durationMs === null && last?.kind !== "complete";
  }
  return (
    last?.kind === "complete" &&
    durationMs !== null &&
    last.offsetMs === durationMs &&
    last.durationMs === durationMs &&
    last.outcome === (FINAL_OUTCOME[report.state as string] ?? "error") &&
    last.errorKind === report.errorKind
  );
}

export function validStageReport(record: unknown): StageReport | null {
  if (!isObject(record) || !hasFields(record, REPORT_FIELDS, REPORT_OPTIONAL)) return null;
  const headerValid =
    record.schemaVersion === 1 &&
    isAttemptIdentity(record) &&
    isOneOf(REPORT_STATES, record.state) &&
    isNullOr(record.durationMs, inRange(0, DAY_MS)) &&
    isNullOr(record.errorKind, isFailureKind) &&
    inRange(0, 1_000_000)(record.droppedEvents) &&
    (!hasOwn(record, "provenance") || validProvenance(record.provenance)) &&
    (!hasOwn(record, "contextTokens") || inRange(0, 1_000_000_000)(record.contextTokens));
  if (!headerValid) return null;
  const runtime = validRuntime(record.runtime);
  const events = validEvents(record.events);
  if (!runtime || !events || !eventsAgree(record, events)) return null;
  const copy = orderedCopy(record, [...REPORT_FIELDS, ...REPORT_OPTIONAL]);
  if (copy.provenance) copy.provenance = Object.freeze(orderedCopy(record.provenance as JsonObject, ["startedAt", "coreInstanceId"]));
  return Object.freeze({ ...copy, runtime, events: Object.freeze(events) }) as unknown as StageReport;
}
