// One measured step of a run attempt: a span ("start"/"end") or a mark.

import { hasOwn, isObject } from "../../../lib/json";
import { DAY_MS, hasFields, inRange, isFailureKind, isNullOr, isOneOf, orderedCopy, type FailureKind } from "./fieldChecks";
import { isSafeTargetLabel } from "./safeLabels";

export const SPAN_KINDS = ["queued", "spawn", "cold_start", "model_roundtrip", "tool_call"] as const;
export const MARK_KINDS = ["retry", "first_token", "first_output", "complete"] as const;
export type StageKind = (typeof SPAN_KINDS)[number] | (typeof MARK_KINDS)[number];

export type StageOutcome = "completed" | "error" | "cancelled";

export interface StageEvent {
  readonly seq: number;
  readonly kind: StageKind;
  readonly phase: "start" | "end" | "mark";
  readonly offsetMs: number;
  readonly durationMs: number | null;
  readonly call: number | null;
  readonly toolName: string | null;
  readonly outcome: StageOutcome | null;
  readonly source: "host" | "provider_stream" | "native_event";
  readonly errorKind: FailureKind | null;
  readonly targetLabel?: string;
}

const EVENT_FIELDS = ["seq", "kind", "phase", "offsetMs", "durationMs", "call", "toolName", "outcome", "source", "errorKind"] as const;
const TOOL_NAME = /^[a-z][a-z0-9_]{0,63}$/;

const isToolName = (value: unknown): value is string => typeof value === "string" && TOOL_NAME.test(value);
const isOutcome = (value: unknown): value is StageOutcome => isOneOf(["completed", "error", "cancelled"], value);

function fieldsValid(e: Readonly<Record<string, unknown>>): boolean {
  return (
    inRange(1, 1_000_000)(e.seq) &&
    (isOneOf(SPAN_KINDS, e.kind) || isOneOf(MARK_KINDS, e.kind)) &&
    isOneOf(["start", "end", "mark"], e.phase) &&
    inRange(0, DAY_MS)(e.offsetMs) &&
    isNullOr(e.durationMs, inRange(0, DAY_MS)) &&
    (e.durationMs === null || (e.durationMs as number) <= (e.offsetMs as number)) &&
    isNullOr(e.call, inRange(1, 1_000_000)) &&
    isNullOr(e.toolName, isToolName) &&
    isNullOr(e.outcome, isOutcome) &&
    isOneOf(["host", "provider_stream", "native_event"], e.source) &&
    isNullOr(e.errorKind, isFailureKind)
  );
}

function spanRulesHold(e: StageEvent): boolean {
  if (e.phase === "mark") return false;
  if (e.kind === "queued" && (e.call !== null || e.toolName !== null || e.source !== "host")) return false;
  if (e.phase === "start") return e.durationMs === null && e.outcome === null && e.errorKind === null;
  return e.durationMs !== null && e.outcome !== null;
}

function markRulesHold(e: StageEvent): boolean {
  if (e.phase !== "mark" || e.call !== null || e.toolName !== null) return false;
  switch (e.kind) {
    case "retry":
      return e.durationMs === null && e.outcome === null && e.source === "host" && e.errorKind !== null;
    case "complete":
      return e.outcome !== null && e.durationMs !== null && e.source === "host";
    default:
      return (
        e.durationMs === null &&
        e.outcome === null &&
        e.errorKind === null &&
        (e.kind !== "first_token" || e.source !== "host")
      );
  }
}

export function validStageEvent(record: unknown): StageEvent | null {
  if (!isObject(record)) return null;
  const toolCall = record.kind === "tool_call";
  if (!hasFields(record, EVENT_FIELDS, toolCall ? ["targetLabel"] : [])) return null;
  if (!fieldsValid(record)) return null;
  if (hasOwn(record, "targetLabel") && !isSafeTargetLabel(record.targetLabel)) return null;
  const event = record as unknown as StageEvent;
  const rulesHold = isOneOf(SPAN_KINDS, event.kind) ? spanRulesHold(event) : markRulesHold(event);
  return rulesHold ? (Object.freeze(orderedCopy(record, [...EVENT_FIELDS, "targetLabel"])) as unknown as StageEvent) : null;
}
