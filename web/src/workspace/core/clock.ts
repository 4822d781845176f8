import { isFiniteNumber, isObject } from "../../lib/json";

export interface ClockEstimate {
  // Milliseconds to add to the page's monotonic clock to read the Core's.
  readonly offset: number;
  readonly errorMs: number;
}

export interface CoreTiming {
  readonly hostAtMs: number;
  readonly errorMs: number;
}

export const MAX_CLOCK_ERROR_MS = 1000;

export function readClockResult(result: unknown): number | null {
  if (!isObject(result)) return null;
  const { hostAtMs } = result;
  return isFiniteNumber(hostAtMs) && hostAtMs >= 0 ? hostAtMs : null;
}

// t0 and t1 are the page clock just before the request and when its answer arrived.
export function estimateClock(t0: number, t1: number, result: unknown): ClockEstimate | null {
  const hostAtMs = readClockResult(result);
  if (hostAtMs === null || !Number.isFinite(t0) || !Number.isFinite(t1) || t1 < t0) return null;
  const errorMs = Math.ceil((t1 - t0) / 2);
  if (errorMs > MAX_CLOCK_ERROR_MS) return null;
  return { offset: hostAtMs - (t0 + t1) / 2, errorMs };
}

export function timingAt(clock: ClockEstimate, pageNow: number): CoreTiming {
  return { hostAtMs: pageNow + clock.offset, errorMs: clock.errorMs };
}
