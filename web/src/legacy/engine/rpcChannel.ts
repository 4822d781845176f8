import { isObject, type JsonObject } from "./json";
import type { EngineSocket } from "./socket";

export type RequestParams = Readonly<Record<string, unknown>>;

export interface RpcChannelOptions {
  readonly requestTimeoutMs: number;
  // Turns the `error` member of a reply into what the caller sees.
  readonly errorFromReply: (error: unknown) => Error;
  readonly timedOut: (method: string) => Error;
  readonly sendFailed: () => Error;
}

interface PendingRequest {
  readonly resolve: (result: unknown) => void;
  readonly reject: (reason: unknown) => void;
  readonly timer: ReturnType<typeof setTimeout>;
}

// JSON-RPC 2.0 framing over one open socket: request ids, waiting requests
// and their replies. Everything that is not a reply to a waiting request is
// handed back untouched, so the protocol above decides what a notification is.
export class RpcChannel {
  private nextId = 1;
  private readonly pending = new Map<number, PendingRequest>();

  constructor(
    private readonly socket: EngineSocket,
    private readonly onUnanswered: (message: JsonObject) => void,
    private readonly options: RpcChannelOptions,
  ) {}

  request(method: string, params: RequestParams): Promise<unknown> {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        if (this.pending.delete(id)) reject(this.options.timedOut(method));
      }, this.options.requestTimeoutMs);
      this.pending.set(id, { resolve, reject, timer });
      try {
        this.socket.send(JSON.stringify({ jsonrpc: "2.0", id, method, params }));
      } catch {
        clearTimeout(timer);
        this.pending.delete(id);
        reject(this.options.sendFailed());
      }
    });
  }

  receive(data: unknown): void {
    if (typeof data !== "string") return;
    let message: unknown;
    try {
      message = JSON.parse(data);
    } catch {
      return;
    }
    if (!isObject(message)) return;
    const entry = typeof message.id === "number" ? this.pending.get(message.id) : undefined;
    if (!entry) {
      this.onUnanswered(message);
      return;
    }
    this.pending.delete(message.id as number);
    clearTimeout(entry.timer);
    // A reply that carries an error fails, whatever else it carries.
    if (message.error !== undefined && message.error !== null) entry.reject(this.options.errorFromReply(message.error));
    else entry.resolve(message.result);
  }

  failAll(error: () => Error): void {
    const entries = [...this.pending.values()];
    this.pending.clear();
    for (const entry of entries) {
      clearTimeout(entry.timer);
      entry.reject(error());
    }
  }
}
