// The automatic fallback order: up to four saved connections, each move
// giving the whole new order to save.

export const FALLBACK_LIMIT = 4;

export type FallbackMove = "earlier" | "later" | "disable" | "enable";

/** The new order, or null when the move is not possible. */
export function movedFallback(order: readonly string[], id: string, move: FallbackMove): string[] | null {
  const index = order.indexOf(id);
  if (move === "enable") return index < 0 && order.length < FALLBACK_LIMIT ? [...order, id] : null;
  if (index < 0) return null;
  if (move === "disable") return order.filter((entry) => entry !== id);
  const other = move === "earlier" ? index - 1 : index + 1;
  if (other < 0 || other >= order.length) return null;
  const next = [...order];
  [next[index], next[other]] = [next[other]!, next[index]!];
  return next;
}
