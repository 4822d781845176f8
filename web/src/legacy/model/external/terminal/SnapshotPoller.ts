// Text snapshots of a managed terminal for engines that cannot stream: one
// read at once, then one a second unless the session is in error. A
// snapshot of another session is ignored.

import { Store } from "../../../../lib/store";
import { messageOf } from "../externalRules";

export const SNAPSHOT_INTERVAL_MS = 1_000;

export interface SnapshotState {
  readonly text: string | null;
  readonly error: string;
  readonly loading: boolean;
}

export interface SnapshotHost {
  readonly read: () => Promise<unknown>;
  // Whether the session is in error now: polling then stops after a read.
  readonly failed: () => boolean;
  readonly stored: (answer: unknown) => void;
  readonly failedRead: () => void;
}

export class SnapshotPoller extends Store<SnapshotState> {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private generation = 0;

  constructor(
    private readonly sessionId: string,
    private readonly host: SnapshotHost,
  ) {
    super({ text: null, error: "", loading: false });
  }

  /** Reads now and keeps reading; a manual refresh calls it again. */
  start(): void {
    this.stop();
    void this.poll(++this.generation);
  }

  stop(): void {
    this.generation += 1;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  private async poll(generation: number): Promise<void> {
    this.setSnapshot({ ...this.getSnapshot(), loading: true });
    try {
      const answer = await this.host.read();
      if (generation !== this.generation) return;
      const record = answer !== null && typeof answer === "object" ? (answer as Record<string, unknown>) : {};
      if (record.sessionId === undefined || record.sessionId === this.sessionId) {
        this.setSnapshot({ text: typeof record.text === "string" ? record.text : "", error: "", loading: false });
        this.host.stored(answer);
      } else {
        this.setSnapshot({ ...this.getSnapshot(), loading: false });
      }
    } catch (error) {
      if (generation !== this.generation) return;
      this.setSnapshot({ ...this.getSnapshot(), error: messageOf(error), loading: false });
      this.host.failedRead();
      return;
    }
    if (!this.host.failed()) this.timer = setTimeout(() => void this.poll(generation), SNAPSHOT_INTERVAL_MS);
  }
}
