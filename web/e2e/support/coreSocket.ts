// A second client of the fake engine, for what another window of the user
// would do while the page watches (approving a proposal, for example).
import WebSocket from "ws";
import type { EngineConnection } from "./fakeEngine";

export interface RpcSocket {
  call(method: string, params?: object): Promise<Record<string, unknown>>;
  close(): void;
}

export async function openCoreSocket(connection: EngineConnection): Promise<RpcSocket> {
  const socket = new WebSocket(`ws://127.0.0.1:${connection.port}`);
  await new Promise<void>((resolve, reject) => {
    socket.once("open", () => resolve());
    socket.once("error", reject);
  });
  let next = 0;
  const waiting = new Map<number, { resolve: (value: Record<string, unknown>) => void; reject: (error: Error) => void }>();
  socket.on("message", (data) => {
    const message = JSON.parse(String(data)) as { id?: number; result?: Record<string, unknown>; error?: { message?: string } };
    if (message.id === undefined) return;
    const pending = waiting.get(message.id);
    waiting.delete(message.id);
    if (message.error) pending?.reject(new Error(message.error.message ?? "refused"));
    else pending?.resolve(message.result ?? {});
  });
  const call = (method: string, params: object = {}) =>
    new Promise<Record<string, unknown>>((resolve, reject) => {
      next += 1;
      waiting.set(next, { resolve, reject });
      socket.send(JSON.stringify({ jsonrpc: "2.0", id: next, method, params }));
    });
  await call("initialize", { token: connection.token, clientCapabilities: [], clientLocale: "en" });
  return { call, close: () => socket.close() };
}
