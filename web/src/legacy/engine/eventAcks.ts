import { isCount, isObject } from "../../lib/json";

export const ACK_DELAY_MS = 250;
export const ACK_BATCH = 64;

export interface AckTarget {
  readonly streamId: string;
  readonly cursor: number;
}

export interface AckHost {
  // The stream and position to acknowledge, or null when there is no socket,
  // no active stream or no `events.ack` on the engine.
  target(): AckTarget | null;
  send(streamId: string, sequence: number): Promise<unknown>;
}

// Tells the engine how far delivery got, in batches: at once after 64 events,
// else once 250 ms after the first unacknowledged one. At most one
// acknowledgement is in flight.
export class EventAcknowledger {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private inFlight: Promise<unknown> | null = null;
  private lastAcked = 0;
  private sinceAck = 0;

  constructor(private readonly host: AckHost) {}

  reset(): void {
    this.cancelTimer();
    this.inFlight = null;
    this.lastAcked = 0;
    this.sinceAck = 0;
  }

  countDelivered(count: number): void {
    this.sinceAck += count;
  }

  schedule(): void {
    if (!this.host.target()) return;
    if (this.sinceAck >= ACK_BATCH) {
      // An acknowledgement in flight reschedules when it settles.
      if (this.inFlight !== null) return;
      this.cancelTimer();
      this.flushQuietly();
      return;
    }
    this.startTimer();
  }

  flush(): Promise<unknown> {
    this.cancelTimer();
    const waiting = this.inFlight;
    if (waiting) {
      const retry = () => this.flush();
      return waiting.then(retry, retry);
    }
    const target = this.host.target();
    if (!target || target.cursor <= this.lastAcked) return Promise.resolve(null);
    return this.send(target);
  }

  cancelTimer(): void {
    if (this.timer === null) return;
    clearTimeout(this.timer);
    this.timer = null;
  }

  private send({ streamId, cursor }: AckTarget): Promise<unknown> {
    let failed = false;
    const request: Promise<unknown> = this.host
      .send(streamId, cursor)
      .then((reply) => {
        if (isObject(reply) && reply.streamId === streamId && isCount(reply.acknowledged)) {
          this.lastAcked = Math.max(this.lastAcked, reply.acknowledged);
          this.sinceAck = Math.max(0, (this.host.target()?.cursor ?? cursor) - this.lastAcked);
        }
        return reply;
      })
      .catch((error: unknown) => {
        failed = true;
        throw error;
      })
      .finally(() => {
        if (this.inFlight === request) this.inFlight = null;
        const now = this.host.target();
        if (!now || now.cursor <= this.lastAcked) return;
        // After a failure only the timer tries again, so an engine that keeps
        // refusing is not asked in a tight loop.
        if (failed) this.startTimer();
        else this.schedule();
      });
    this.inFlight = request;
    return request;
  }

  private startTimer(): void {
    if (this.timer !== null) return;
    this.timer = setTimeout(() => {
      this.timer = null;
      this.flushQuietly();
    }, ACK_DELAY_MS);
  }

  private flushQuietly(): void {
    this.flush().catch(() => {});
  }
}
