import { isStreamId, type EventCursor } from "./eventCursor";
import { isCount, isObject } from "../../lib/json";
import type { OrderedEventStream } from "./orderedEvents";
import { replayAfter } from "./replayPages";

export const RESET_CURSOR_AHEAD = "cursor_ahead";
export const RESET_STREAM_CHANGED = "stream_changed";

export interface EventStreamRecord {
  readonly streamId: string;
  readonly currentSequence: number;
  readonly earliestSequence: number;
}

export function readEventStreamRecord(value: unknown): EventStreamRecord | null {
  if (!isObject(value) || !isStreamId(value.streamId) || !isCount(value.currentSequence)) return null;
  if (!isCount(value.earliestSequence) || value.earliestSequence < 1) return null;
  return { streamId: value.streamId, currentSequence: value.currentSequence, earliestSequence: value.earliestSequence };
}

export interface EventRecovery {
  readonly streamId: string;
  readonly replayed: number;
  readonly throughSequence: number;
  readonly snapshotRequired: boolean;
  readonly resetReason?: string;
}

export interface RecoveryHost {
  savedCursor(): EventCursor | null;
  saveCursor(cursor: EventCursor): void;
  supportsReplay(): boolean;
  replay(streamId: string, after: number): Promise<unknown>;
  // Throws when the connection went away while recovering.
  ensureConnected(): void;
}

// Picks up the ordered stream the handshake announced, from where this page
// stopped delivering last time, and answers what the owner must know.
export async function recoverEventStream(
  stream: OrderedEventStream,
  announcement: unknown,
  host: RecoveryHost,
): Promise<EventRecovery | null> {
  const record = readEventStreamRecord(announcement);
  if (!record) {
    stream.disableOrdering();
    return null;
  }
  const { streamId, currentSequence } = record;
  stream.activate(streamId);

  const saved = host.savedCursor();
  const resumable = saved !== null && saved.streamId === streamId && saved.sequence <= currentSequence;
  let snapshotRequired = false;
  let resetReason: string | undefined;
  let replayed = 0;

  if (resumable) {
    stream.moveCursor(saved.sequence);
  } else {
    stream.moveCursor(currentSequence);
    if (saved) {
      snapshotRequired = true;
      resetReason = saved.streamId === streamId ? RESET_CURSOR_AHEAD : RESET_STREAM_CHANGED;
    }
  }

  if (resumable && saved.sequence < currentSequence) {
    if (host.supportsReplay()) {
      const outcome = await replayAfter((after) => host.replay(streamId, after), saved.sequence, currentSequence);
      replayed = outcome.replayed;
      if (outcome.kind === "failed") {
        snapshotRequired = true;
        stream.moveCursor(outcome.latest);
      } else if (outcome.kind !== "complete") {
        snapshotRequired = true;
        stream.moveCursor(outcome.jumpTo);
        if (outcome.kind === "snapshotRequired") resetReason = outcome.resetReason;
      }
    } else {
      snapshotRequired = true;
      stream.moveCursor(currentSequence);
    }
  }

  // Saving a jumped cursor for a connection that is already gone would make
  // the next one skip those events without asking for a snapshot.
  host.ensureConnected();
  stream.dropThroughCursor();
  stream.release();
  host.saveCursor({ streamId, sequence: stream.cursor });
  stream.drain();
  return {
    streamId,
    replayed,
    throughSequence: stream.cursor,
    snapshotRequired,
    ...(resetReason === undefined ? {} : { resetReason }),
  };
}
