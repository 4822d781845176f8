import { useEffect, useState } from "react";
import { claimRecheckDelay } from "../../model/desk/deskFormat";
import type { DeskTask } from "../../model/desk/deskRecords";

/** The time the dossier's rules read; read again just after a shown claim lapses. */
export function useClaimClock(task: DeskTask | undefined): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const delay = claimRecheckDelay(task, Date.now());
    if (delay === null) return;
    const timer = setTimeout(() => setNow(Date.now()), delay);
    return () => clearTimeout(timer);
  }, [task, now]);
  return now;
}
