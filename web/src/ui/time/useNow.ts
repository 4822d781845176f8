import { useEffect, useState } from "react";

// The time, redrawn every `intervalMs` (the tasks board's clock ticks every 15 s).
export function useNow(intervalMs: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), intervalMs);
    return () => clearInterval(timer);
  }, [intervalMs]);
  return now;
}
