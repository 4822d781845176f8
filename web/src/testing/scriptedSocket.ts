import {
  SOCKET_CLOSED,
  SOCKET_CLOSING,
  SOCKET_CONNECTING,
  SOCKET_OPEN,
  type RpcSocket,
  type RpcSocketEvent,
  type RpcSocketEventType,
  type RpcSocketListener,
} from "../rpc/socket";

export interface SentRequest {
  readonly jsonrpc: string;
  readonly id: number;
  readonly method: string;
  readonly params: Record<string, unknown>;
}

// An in-process stand-in for the Core's end of the socket. Tests drive the
// events by hand; `answer` lets a test play the Core for every request.
export class ScriptedSocket implements RpcSocket {
  readyState = SOCKET_CONNECTING;
  readonly sentText: string[] = [];
  closeCalls = 0;
  // When false, close() leaves the socket "closing" until finishClose().
  closesPromptly = true;
  failNextSend = false;
  answer: ((request: SentRequest, socket: ScriptedSocket) => void) | null = null;

  private readonly listeners = new Map<RpcSocketEventType, Set<RpcSocketListener>>();

  constructor(readonly url: string) {}

  addEventListener(type: RpcSocketEventType, listener: RpcSocketListener): void {
    let set = this.listeners.get(type);
    if (!set) this.listeners.set(type, (set = new Set()));
    set.add(listener);
  }

  removeEventListener(type: RpcSocketEventType, listener: RpcSocketListener): void {
    this.listeners.get(type)?.delete(listener);
  }

  listenerCount(type: RpcSocketEventType): number {
    return this.listeners.get(type)?.size ?? 0;
  }

  send(data: string): void {
    if (this.readyState !== SOCKET_OPEN) throw new Error("socket is not open");
    if (this.failNextSend) {
      this.failNextSend = false;
      throw new Error("send failed");
    }
    this.sentText.push(data);
    this.answer?.(JSON.parse(data) as SentRequest, this);
  }

  close(): void {
    this.closeCalls += 1;
    if (this.readyState >= SOCKET_CLOSING) return;
    this.readyState = SOCKET_CLOSING;
    if (this.closesPromptly) queueMicrotask(() => this.finishClose());
  }

  // --- the Core's side ---

  open(): void {
    this.readyState = SOCKET_OPEN;
    this.emit("open", {});
  }

  fail(): void {
    this.emit("error", {});
    this.finishClose();
  }

  finishClose(): void {
    if (this.readyState === SOCKET_CLOSED) return;
    this.readyState = SOCKET_CLOSED;
    this.emit("close", {});
  }

  receive(data: unknown): void {
    this.emit("message", { data });
  }

  receiveJson(message: unknown): void {
    this.receive(JSON.stringify(message));
  }

  reply(id: number, result: unknown): void {
    this.receiveJson({ jsonrpc: "2.0", id, result });
  }

  replyError(id: number, error: unknown): void {
    this.receiveJson({ jsonrpc: "2.0", id, error });
  }

  notify(method: string, params: unknown): void {
    this.receiveJson({ jsonrpc: "2.0", method, params });
  }

  requests(): SentRequest[] {
    return this.sentText.map((text) => JSON.parse(text) as SentRequest);
  }

  lastRequest(method?: string): SentRequest {
    const matching = this.requests().filter((request) => method === undefined || request.method === method);
    const last = matching[matching.length - 1];
    if (!last) throw new Error(`no request${method ? ` for ${method}` : ""} was sent`);
    return last;
  }

  private emit(type: RpcSocketEventType, event: RpcSocketEvent): void {
    for (const listener of [...(this.listeners.get(type) ?? [])]) listener(event);
  }
}

export function scriptedSockets() {
  const sockets: ScriptedSocket[] = [];
  const factory = (url: string) => {
    const socket = new ScriptedSocket(url);
    sockets.push(socket);
    return socket;
  };
  return { sockets, factory };
}
