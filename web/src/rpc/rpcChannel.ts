// JSON-RPC 2.0 over one WebSocket, with no knowledge of any protocol built on
// it: request ids, the calls waiting for an answer, their time limits, and
// what happens to them when the socket closes. It never reconnects, retries
// or resends: a new connection is a new channel.

import { isObject } from "../lib/json";
import { readRpcError, type RpcErrorObject } from "./rpcError";
import { browserSocketFactory, SOCKET_OPEN, type RpcSocket, type RpcSocketEvent, type RpcSocketFactory } from "./socket";

export type RpcParams = Readonly<Record<string, unknown>>;

/** The errors a channel hands its callers; each protocol words its own. */
export interface RpcFailures {
  // The socket could not be made or did not open in time.
  connectFailed(): Error;
  // A request was made while the socket was not open.
  notConnected(): Error;
  // The frame could not be sent, or the answer's error was unusable.
  transportLost(): Error;
  // The socket closed while the call waited.
  disconnected(): Error;
  // No answer came in time: the peer may have acted on the request.
  waitExpired(method: string): Error;
  // The peer refused the request.
  refused(error: RpcErrorObject): Error;
}

export interface RpcChannelOptions {
  readonly url: string;
  readonly socketFactory?: RpcSocketFactory;
  readonly requestWaitMs: number;
  readonly connectWaitMs: number;
  readonly failures: RpcFailures;
  // A frame that carries a method; called only while the channel is open.
  readonly onNotification: (method: unknown, params: unknown) => void;
  // On close, before the waiting calls are refused.
  readonly onClosing: () => void;
  // On close, after the waiting calls are refused.
  readonly onClosed: () => void;
}

interface PendingEntry {
  readonly resolve: (result: unknown) => void;
  readonly reject: (reason: unknown) => void;
  readonly timer: ReturnType<typeof setTimeout>;
}

// A listener that throws must not stop the clean-up that follows it.
function callListener(call: () => void): void {
  try {
    call();
  } catch (error) {
    queueMicrotask(() => {
      throw error;
    });
  }
}

export class RpcChannel {
  private serial = 0;
  private readonly pending = new Map<number, PendingEntry>();
  private readonly socket: RpcSocket;
  private closedFlag = false;

  /** Throws the connect failure when the socket cannot even be made. */
  constructor(private readonly options: RpcChannelOptions) {
    try {
      this.socket = (options.socketFactory ?? browserSocketFactory)(options.url);
    } catch {
      throw options.failures.connectFailed();
    }
    this.socket.addEventListener("message", this.handleMessage);
    this.socket.addEventListener("close", this.handleClose);
  }

  get closed(): boolean {
    return this.closedFlag;
  }

  get readyState(): number {
    return this.socket.readyState;
  }

  get open(): boolean {
    return !this.closedFlag && this.socket.readyState === SOCKET_OPEN;
  }

  request(method: string, params: RpcParams): Promise<unknown> {
    const { failures } = this.options;
    if (!this.open) return Promise.reject(failures.notConnected());
    const id = ++this.serial;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        if (!this.pending.delete(id)) return;
        reject(failures.waitExpired(method));
      }, this.options.requestWaitMs);
      this.pending.set(id, { resolve, reject, timer });
      try {
        this.socket.send(JSON.stringify({ jsonrpc: "2.0", id, method, params }));
      } catch {
        clearTimeout(timer);
        this.pending.delete(id);
        reject(failures.transportLost());
      }
    });
  }

  /** Settles once the socket opens; refuses when it fails or takes too long. */
  waitForOpen(): Promise<void> {
    return new Promise((resolve, reject) => {
      const finish = (opened: boolean) => {
        clearTimeout(timer);
        this.socket.removeEventListener("open", onOpen);
        this.socket.removeEventListener("error", onFailure);
        this.socket.removeEventListener("close", onFailure);
        if (opened) resolve();
        else reject(this.options.failures.connectFailed());
      };
      const onOpen = () => finish(true);
      const onFailure = () => finish(false);
      const timer = setTimeout(() => {
        finish(false);
        // A socket that opens after we gave up would only linger.
        this.socket.close();
      }, this.options.connectWaitMs);
      this.socket.addEventListener("open", onOpen);
      this.socket.addEventListener("error", onFailure);
      this.socket.addEventListener("close", onFailure);
    });
  }

  close(): void {
    this.socket.close();
  }

  private readonly handleMessage = (event: RpcSocketEvent): void => {
    if (!this.open || typeof event.data !== "string") return;
    let message: unknown;
    try {
      message = JSON.parse(event.data);
    } catch {
      return;
    }
    if (!isObject(message)) return;
    if (message.method !== undefined) {
      this.options.onNotification(message.method, message.params);
      return;
    }
    if (typeof message.id !== "number") return;
    const entry = this.pending.get(message.id);
    if (!entry) return;
    this.pending.delete(message.id);
    clearTimeout(entry.timer);
    if (message.error === undefined || message.error === null) {
      entry.resolve(message.result);
      return;
    }
    try {
      const error = readRpcError(message.error);
      entry.reject(error ? this.options.failures.refused(error) : this.options.failures.transportLost());
    } catch (failure) {
      entry.reject(failure);
    }
  };

  private readonly handleClose = (): void => {
    if (this.closedFlag) return;
    this.closedFlag = true;
    const entries = [...this.pending.values()];
    this.pending.clear();
    for (const entry of entries) clearTimeout(entry.timer);

    callListener(() => this.options.onClosing());
    for (const entry of entries) entry.reject(this.options.failures.disconnected());
    callListener(() => this.options.onClosed());
  };
}
