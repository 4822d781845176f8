// A card that closes by itself looks at the clock again just after its
// expiry, without anyone touching it.
import { useEffect, useState } from "react";
import { recheckDelay } from "../../model/cards/cardClock";

// Browsers fire a longer timer at once.
const LONGEST_TIMER_MS = 2_147_483_647;

export function useExpiryClock(expiresAt: string | undefined): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const delay = recheckDelay(expiresAt, now);
    if (delay === null) return;
    const timer = setTimeout(() => setNow(Date.now()), Math.min(delay, LONGEST_TIMER_MS));
    return () => clearTimeout(timer);
  }, [expiresAt, now]);
  return now;
}
