// One message's way through the system as ten time points, counted from the
// Core's receipt of the message (T1 = 0).

import { isAgentId, isLowerUuid, isWorkspaceId } from "../../core/ids";
import { hasExactKeys, isObject } from "../../../lib/json";
import { DAY_MS, inRange, isNullOr, orderedCopy } from "./fieldChecks";

export const TIMING_POINTS = ["T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"] as const;
export type TimingPoint = (typeof TIMING_POINTS)[number];
export type TimingPoints = Readonly<Record<TimingPoint, number | null>>;

export interface AttemptIdentity {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly agentId: string;
  readonly sessionId: string;
  readonly runId: string;
  readonly attemptId: string;
  readonly historyStart: number;
}

export interface MessageTiming extends AttemptIdentity {
  readonly schemaVersion: 1;
  readonly origin: "host_receive";
  readonly clientClockErrorMs: number | null;
  readonly points: TimingPoints;
}

export const ATTEMPT_FIELDS = [
  "workspaceId",
  "resourceGeneration",
  "agentId",
  "sessionId",
  "runId",
  "attemptId",
  "historyStart",
] as const;

const TIMING_FIELDS = ["schemaVersion", ...ATTEMPT_FIELDS, "origin", "clientClockErrorMs", "points"] as const;

export function isAttemptIdentity(record: Readonly<Record<string, unknown>>): boolean {
  return (
    isWorkspaceId(record.workspaceId) &&
    isLowerUuid(record.resourceGeneration) &&
    isAgentId(record.agentId) &&
    isLowerUuid(record.sessionId) &&
    isLowerUuid(record.runId) &&
    isLowerUuid(record.attemptId) &&
    inRange(0, 4000)(record.historyStart)
  );
}

const isPointValue = (value: unknown): value is number | null => value === null || Number.isSafeInteger(value);

function validPoints(points: unknown, clockError: number | null): TimingPoints | null {
  if (!isObject(points) || !hasExactKeys(points, TIMING_POINTS)) return null;
  if (!TIMING_POINTS.every((point) => isPointValue(points[point]))) return null;
  const { T0, T1, T7 } = points;
  if (T1 !== 0) return null;
  const clockKnown = clockError !== null;
  // The client's sending time exists only together with its clock error.
  if ((T0 !== null) !== clockKnown) return null;
  if (T7 !== null && !clockKnown) return null;
  if (T0 !== null && !inRange(-DAY_MS, clockError ?? 0)(T0)) return null;
  const laterOk = TIMING_POINTS.slice(1).every((point) => isNullOr(points[point], inRange(0, DAY_MS)));
  return laterOk ? (Object.freeze(orderedCopy(points, TIMING_POINTS)) as unknown as TimingPoints) : null;
}

export function validMessageTiming(record: unknown): MessageTiming | null {
  if (!isObject(record) || !hasExactKeys(record, TIMING_FIELDS)) return null;
  if (record.schemaVersion !== 1 || record.origin !== "host_receive" || !isAttemptIdentity(record)) return null;
  const clockError = record.clientClockErrorMs;
  if (!isNullOr(clockError, inRange(0, 1000))) return null;
  const points = validPoints(record.points, clockError);
  if (!points) return null;
  return Object.freeze({ ...orderedCopy(record, TIMING_FIELDS), points }) as unknown as MessageTiming;
}

export function sameAttempt(a: AttemptIdentity, b: AttemptIdentity): boolean {
  return ATTEMPT_FIELDS.every((field) => a[field] === b[field]);
}

export function timingForReport<T extends AttemptIdentity>(report: AttemptIdentity, timings: readonly T[]): T | undefined {
  return timings.find((timing) => sameAttempt(report, timing));
}
