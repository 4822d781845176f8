// The part of a WebSocket a JSON-RPC client uses, so tests can hand it a scripted one.

export const SOCKET_CONNECTING = 0;
export const SOCKET_OPEN = 1;
export const SOCKET_CLOSING = 2;
export const SOCKET_CLOSED = 3;

export type RpcSocketEventType = "open" | "message" | "error" | "close";

export interface RpcSocketEvent {
  readonly data?: unknown;
}

export type RpcSocketListener = (event: RpcSocketEvent) => void;

export interface RpcSocket {
  readonly readyState: number;
  send(data: string): void;
  close(): void;
  addEventListener(type: RpcSocketEventType, listener: RpcSocketListener): void;
  removeEventListener(type: RpcSocketEventType, listener: RpcSocketListener): void;
}

export type RpcSocketFactory = (url: string) => RpcSocket;

export const browserSocketFactory: RpcSocketFactory = (url) => new WebSocket(url);
