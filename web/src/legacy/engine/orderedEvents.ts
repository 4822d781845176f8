import { readEventCursor, type EventCursor } from "./eventCursor";
import type { EngineEvent } from "./events";

export const GAP_WAIT_MS = 2000;
export const GAP_BUFFER_LIMIT = 1000;

export interface OrderedDeliveryHost {
  // Hands one event on; must not throw.
  deliver(event: EngineEvent): void;
  delivered(cursor: EventCursor): void;
  // The next sequence stayed missing too long, or too much waits behind it.
  gapDetected(): void;
}

// The delivery order of one connection: events carrying a cursor wait in a
// buffer until every earlier sequence of the active stream went out, so each
// is handed on once and in order.
export class OrderedEventStream {
  private active: string | null = null;
  private unordered = false;
  private position = 0;
  private readonly frames = new Map<number, EngineEvent>();
  private bufferedStreamId: string | null = null;
  private held = true;
  private draining = false;
  private gapTimer: ReturnType<typeof setTimeout> | null = null;
  private gapSequence = 0;
  // The missing sequence for which a full buffer already raised the alarm;
  // further alarms for it wait for the timer.
  private overflowReported = 0;

  constructor(private readonly host: OrderedDeliveryHost) {}

  get streamId(): string | null {
    return this.active;
  }

  get cursor(): number {
    return this.position;
  }

  get bufferedCount(): number {
    return this.frames.size;
  }

  get isHeld(): boolean {
    return this.held;
  }

  // Back to the state before a handshake: nothing known, delivery held.
  reset(): void {
    this.cancelGapTimer();
    this.active = null;
    this.unordered = false;
    this.position = 0;
    this.frames.clear();
    this.bufferedStreamId = null;
    this.held = true;
    this.overflowReported = 0;
  }

  accept(event: EngineEvent): void {
    const cursor = readEventCursor(event.deliveryCursor);
    if (!cursor || this.unordered) {
      this.host.deliver(event);
      return;
    }
    if (this.active === null) {
      // Before the handshake names the stream, keep only the latest stream seen.
      if (this.bufferedStreamId !== cursor.streamId) {
        this.frames.clear();
        this.bufferedStreamId = cursor.streamId;
      }
      this.keep(cursor.sequence, event);
      return;
    }
    if (cursor.streamId !== this.active || cursor.sequence <= this.position) return;
    this.keep(cursor.sequence, event);
    this.drain();
  }

  // The handshake gave no usable stream: ordering is off for this connection.
  disableOrdering(): void {
    const waiting = [...this.frames.entries()].sort(([a], [b]) => a - b).map(([, event]) => event);
    this.frames.clear();
    this.bufferedStreamId = null;
    this.held = false;
    this.unordered = true;
    for (const event of waiting) this.host.deliver(event);
  }

  activate(streamId: string): void {
    if (this.bufferedStreamId !== streamId) this.frames.clear();
    this.bufferedStreamId = null;
    this.active = streamId;
  }

  moveCursor(sequence: number): void {
    this.position = sequence;
  }

  dropThroughCursor(): void {
    for (const sequence of [...this.frames.keys()]) {
      if (sequence <= this.position) this.frames.delete(sequence);
    }
  }

  // Holds delivery and answers the hold that was in place before.
  hold(): boolean {
    const previous = this.held;
    this.held = true;
    this.cancelGapTimer();
    return previous;
  }

  restoreHold(previous: boolean): void {
    this.held = previous;
    this.drain();
  }

  // Lets events out again; the caller drains when it is ready.
  release(): void {
    this.held = false;
  }

  // A later event waits for one that has not come.
  hasGap(): boolean {
    return this.active !== null && this.frames.size > 0 && !this.frames.has(this.position + 1);
  }

  drain(): void {
    if (this.held || this.draining || this.active === null) return;
    this.draining = true;
    try {
      // A listener may hold delivery (a snapshot starting); stop there.
      while (!this.held) {
        const next = this.position + 1;
        const event = this.frames.get(next);
        if (!event) break;
        this.host.deliver(event);
        this.frames.delete(next);
        this.position = next;
        this.host.delivered({ streamId: this.active, sequence: next });
      }
    } finally {
      this.draining = false;
    }
    this.watchGap();
  }

  watchGap(): void {
    if (this.held || !this.hasGap()) {
      this.cancelGapTimer();
      return;
    }
    const missing = this.position + 1;
    if (this.gapTimer !== null && this.gapSequence !== missing) this.cancelGapTimer();
    if (this.frames.size > GAP_BUFFER_LIMIT && this.overflowReported !== missing) {
      this.overflowReported = missing;
      this.cancelGapTimer();
      this.host.gapDetected();
      return;
    }
    if (this.gapTimer !== null) return;
    this.gapSequence = missing;
    this.gapTimer = setTimeout(() => {
      this.gapTimer = null;
      if (!this.held && this.hasGap()) this.host.gapDetected();
    }, GAP_WAIT_MS);
  }

  private keep(sequence: number, event: EngineEvent): void {
    if (!this.frames.has(sequence)) this.frames.set(sequence, event);
  }

  private cancelGapTimer(): void {
    if (this.gapTimer === null) return;
    clearTimeout(this.gapTimer);
    this.gapTimer = null;
  }
}
