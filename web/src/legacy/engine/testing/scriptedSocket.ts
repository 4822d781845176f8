import type { EngineSocket, EngineSocketEvent, EngineSocketEventType, EngineSocketListener } from "../socket";

const CONNECTING = 0;
const OPEN = 1;
const CLOSING = 2;
const CLOSED = 3;

// An in-process stand-in for the engine's end of the socket.
export class ScriptedSocket implements EngineSocket {
  readyState = CONNECTING;
  readonly sentText: string[] = [];
  onSend: ((text: string) => void) | null = null;
  private readonly listeners = new Map<EngineSocketEventType, Set<EngineSocketListener>>();

  constructor(readonly url: string) {}

  addEventListener(type: EngineSocketEventType, listener: EngineSocketListener): void {
    let set = this.listeners.get(type);
    if (!set) this.listeners.set(type, (set = new Set()));
    set.add(listener);
  }

  removeEventListener(type: EngineSocketEventType, listener: EngineSocketListener): void {
    this.listeners.get(type)?.delete(listener);
  }

  send(data: string): void {
    if (this.readyState !== OPEN) throw new Error("socket is not open");
    this.sentText.push(data);
    this.onSend?.(data);
  }

  close(): void {
    if (this.readyState >= CLOSING) return;
    this.readyState = CLOSING;
    queueMicrotask(() => this.finishClose());
  }

  open(): void {
    this.readyState = OPEN;
    this.emit("open", {});
  }

  fail(): void {
    this.emit("error", {});
    this.finishClose();
  }

  finishClose(): void {
    if (this.readyState === CLOSED) return;
    this.readyState = CLOSED;
    this.emit("close", {});
  }

  receive(data: unknown): void {
    this.emit("message", { data });
  }

  private emit(type: EngineSocketEventType, event: EngineSocketEvent): void {
    for (const listener of [...(this.listeners.get(type) ?? [])]) listener(event);
  }
}
