// The part of a WebSocket the client uses, so tests can hand it a scripted one.

export const SOCKET_CONNECTING = 0;
export const SOCKET_OPEN = 1;
export const SOCKET_CLOSING = 2;
export const SOCKET_CLOSED = 3;

export type CoreSocketEventType = "open" | "message" | "error" | "close";

export interface CoreSocketEvent {
  readonly data?: unknown;
}

export type CoreSocketListener = (event: CoreSocketEvent) => void;

export interface CoreSocket {
  readonly readyState: number;
  send(data: string): void;
  close(): void;
  addEventListener(type: CoreSocketEventType, listener: CoreSocketListener): void;
  removeEventListener(type: CoreSocketEventType, listener: CoreSocketListener): void;
}

export type CoreSocketFactory = (url: string) => CoreSocket;

export const browserSocketFactory: CoreSocketFactory = (url) => new WebSocket(url);
