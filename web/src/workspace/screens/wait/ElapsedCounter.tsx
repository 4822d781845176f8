// A count of seconds that updates its own text, without redrawing the view,
// at each next whole second.

import { useEffect, useRef } from "react";
import { formatElapsed } from "../../model/runs/waitClock";
import { SECONDS_AFTER_MS } from "./waitState";

export interface ElapsedCounterProps {
  readonly label: string;
  // Frozen at this value when given; else counted from `startedAtMs`.
  readonly frozenMs?: number | null;
  readonly startedAtMs: number;
  readonly clock: { now(): number };
}

export function counterText(ms: number, frozen: boolean): string {
  return ms < SECONDS_AFTER_MS ? "" : formatElapsed(ms, frozen);
}

export function ElapsedCounter({ label, frozenMs = null, startedAtMs, clock }: ElapsedCounterProps) {
  const element = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    const node = element.current;
    if (!node) return;
    if (frozenMs !== null) {
      node.textContent = counterText(frozenMs, true);
      return;
    }
    let timer: ReturnType<typeof setTimeout> | undefined;
    const update = () => {
      const value = Math.max(0, clock.now() - startedAtMs);
      node.textContent = counterText(value, false);
      timer = setTimeout(update, Math.max(25, 1000 - (value % 1000)));
    };
    update();
    return () => clearTimeout(timer);
  }, [frozenMs, startedAtMs, clock]);
  return <span ref={element} className="wait-elapsed" aria-label={label} aria-live="off" role="timer" />;
}
