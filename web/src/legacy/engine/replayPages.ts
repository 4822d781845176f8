import { isCount, isObject } from "../../lib/json";

export const REPLAY_PAGE_LIMIT = 1000;
export const MAX_REPLAY_PAGES = 100;

interface ReplayPage {
  readonly currentSequence: number;
  readonly replayed: number;
  readonly hasMore: boolean;
  readonly throughSequence: number;
  readonly snapshotRequired: boolean;
  readonly resetReason?: string;
}

function readReplayPage(value: unknown): ReplayPage | null {
  if (!isObject(value) || !isCount(value.currentSequence) || !isCount(value.throughSequence)) return null;
  return {
    currentSequence: value.currentSequence,
    replayed: isCount(value.replayed) ? value.replayed : 0,
    hasMore: value.hasMore === true,
    throughSequence: value.throughSequence,
    snapshotRequired: value.snapshotRequired === true,
    ...(typeof value.resetReason === "string" ? { resetReason: value.resetReason } : {}),
  };
}

// How a run of replay pages ended. "complete": the engine resent everything
// after the start; the other kinds leave a gap only a snapshot can close,
// and `jumpTo` is where the engine's stream stood.
export type ReplayOutcome =
  | { readonly kind: "complete"; readonly replayed: number; readonly latest: number }
  | { readonly kind: "snapshotRequired"; readonly replayed: number; readonly latest: number; readonly jumpTo: number; readonly resetReason?: string }
  | { readonly kind: "stalled"; readonly replayed: number; readonly latest: number; readonly jumpTo: number }
  | { readonly kind: "failed"; readonly replayed: number; readonly latest: number };

// Asks for the events after `after`, page by page. The engine resends them
// as ordinary notifications before each page's reply.
export async function replayAfter(
  replayPage: (after: number) => Promise<unknown>,
  after: number,
  latest: number,
): Promise<ReplayOutcome> {
  let replayed = 0;
  for (let count = 1; ; count += 1) {
    let page: ReplayPage | null;
    try {
      page = readReplayPage(await replayPage(after));
    } catch {
      page = null;
    }
    if (!page) return { kind: "failed", replayed, latest };
    latest = Math.max(latest, page.currentSequence);
    replayed += page.replayed;
    if (page.snapshotRequired) {
      const reason = page.resetReason === undefined ? {} : { resetReason: page.resetReason };
      return { kind: "snapshotRequired", replayed, latest, jumpTo: page.currentSequence, ...reason };
    }
    if (!page.hasMore) return { kind: "complete", replayed, latest };
    if (page.throughSequence <= after || count === MAX_REPLAY_PAGES) {
      return { kind: "stalled", replayed, latest, jumpTo: page.currentSequence };
    }
    after = page.throughSequence;
  }
}
