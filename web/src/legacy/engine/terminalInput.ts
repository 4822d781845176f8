import { ENGINE_FAILURE, EngineClientError } from "./errors";
import { isObject } from "../../lib/json";

interface TerminalStream {
  next: number | null;
  tail: Promise<unknown> | null;
}

function nextInputSeqOf(reply: unknown): number | null {
  if (!isObject(reply)) return null;
  const next = reply.nextInputSeq;
  return Number.isSafeInteger(next) && (next as number) >= 1 ? (next as number) : null;
}

const settled = (promise: Promise<unknown>): Promise<void> =>
  promise.then(
    () => {},
    () => {},
  );

// Per terminal stream: the next input number the engine expects and the chain
// of inputs still on their way, so input numbers never interleave.
export class TerminalInputs {
  private readonly streams = new Map<string, TerminalStream>();

  clear(): void {
    this.streams.clear();
  }

  forget(streamId: string): void {
    this.streams.delete(streamId);
  }

  attached(reply: unknown): void {
    const next = nextInputSeqOf(reply);
    if (!isObject(reply) || typeof reply.streamId !== "string" || next === null) return;
    this.streamOf(reply.streamId).next = next;
  }

  // Sends after every earlier input of the stream settled, whatever their
  // outcome; the caller gets this input's own.
  input(streamId: string, send: (inputSeq: number | undefined) => Promise<unknown>): Promise<unknown> {
    const stream = this.streamOf(streamId);
    const previous = stream.tail ? settled(stream.tail) : Promise.resolve();
    const run = previous.then(async () => {
      const reply = await send(stream.next ?? undefined);
      const next = nextInputSeqOf(reply);
      // A stream forgotten meanwhile is no longer in the map, so a late
      // reply lands on the orphaned record only.
      if (next !== null) stream.next = next;
      return reply;
    });
    stream.tail = run;
    void settled(run).then(() => {
      if (stream.tail === run) stream.tail = null;
    });
    return run;
  }

  async handoff(streamId: string, send: (throughInputSeq: number) => Promise<unknown>): Promise<unknown> {
    const tail = this.streams.get(streamId)?.tail;
    if (tail) await settled(tail);
    const next = this.streams.get(streamId)?.next ?? null;
    if (next === null) throw new EngineClientError(ENGINE_FAILURE.terminalSequence);
    return send(next - 1);
  }

  async release(streamId: string, discard: boolean, send: () => Promise<unknown>): Promise<unknown> {
    try {
      const tail = this.streams.get(streamId)?.tail;
      if (tail && !discard) await settled(tail);
      return await send();
    } finally {
      this.forget(streamId);
    }
  }

  private streamOf(streamId: string): TerminalStream {
    let stream = this.streams.get(streamId);
    if (!stream) this.streams.set(streamId, (stream = { next: null, tail: null }));
    return stream;
  }
}
