// The part of a WebSocket the engine client uses, so tests can hand it a
// scripted one and Node can hand it the `ws` package's.

export const SOCKET_OPEN = 1;

export type EngineSocketEventType = "open" | "message" | "error" | "close";

export interface EngineSocketEvent {
  readonly data?: unknown;
}

export type EngineSocketListener = (event: EngineSocketEvent) => void;

export interface EngineSocket {
  readonly readyState: number;
  send(data: string): void;
  close(): void;
  addEventListener(type: EngineSocketEventType, listener: EngineSocketListener): void;
  removeEventListener(type: EngineSocketEventType, listener: EngineSocketListener): void;
}

export type EngineSocketFactory = (url: string) => EngineSocket;

export const browserSocketFactory: EngineSocketFactory = (url) => new WebSocket(url);
