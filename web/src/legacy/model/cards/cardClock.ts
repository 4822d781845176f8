// When a card closes by itself: an approval or question whose time ran out
// closes without anyone touching it, checked again just after it expires.
import type { ApprovalAnswer, ApprovalItem } from "../turns/transcriptItems";

export function isExpired(expiresAt: string | undefined, now: number): boolean {
  if (expiresAt === undefined) return false;
  const at = Date.parse(expiresAt);
  return Number.isNaN(at) || at <= now;
}

/** The answer a card shows as closed, or undefined while it is open. */
export const closedState = (item: ApprovalItem, now: number): ApprovalAnswer | undefined =>
  item.answered ?? (isExpired(item.expiresAt, now) ? "expired" : undefined);

/** Milliseconds until the card must look again: one past its expiry; null when it never expires by itself. */
export function recheckDelay(expiresAt: string | undefined, now: number): number | null {
  if (expiresAt === undefined || isExpired(expiresAt, now)) return null;
  return Date.parse(expiresAt) - now + 1;
}
