// A stand-in for the Workspace Core client: requests wait until the test
// answers them, or are answered at once by a handler the test installs.

import type { ChangedListener, RequestParams } from "../core/client";
import { MessageKeyError, RPC_MESSAGE_KEYS } from "../core/errors";
import type { ConnectionClient } from "../model/connection/WorkspaceConnectionController";

export interface FakeCall {
  readonly method: string;
  readonly params: RequestParams;
  readonly resolve: (result: unknown) => void;
  readonly reject: (reason: unknown) => void;
  settled: boolean;
}

export type FakeHandler = (params: RequestParams) => unknown;

export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

export class FakeCoreClient implements ConnectionClient {
  readonly calls: FakeCall[] = [];
  readonly handlers = new Map<string, FakeHandler>();
  readonly capabilities = new Set<string>();
  closed = false;
  closeCalls = 0;
  changed: ChangedListener = () => {};
  private readonly handshake = deferred<void>();
  tokens: string[] = [];

  constructor(
    readonly connection: unknown = null,
    readonly onDisconnect: () => void = () => {},
  ) {}

  initialize(token: string): Promise<void> {
    this.tokens.push(token);
    return this.handshake.promise;
  }

  finishHandshake(): void {
    this.handshake.resolve();
  }

  failHandshake(reason: unknown): void {
    this.handshake.reject(reason);
  }

  request(method: string, params: RequestParams = {}): Promise<unknown> {
    if (this.closed) return Promise.reject(new MessageKeyError(RPC_MESSAGE_KEYS.notConnected));
    const { promise, resolve, reject } = deferred<unknown>();
    const call: FakeCall = {
      method,
      params,
      settled: false,
      resolve: (value) => {
        call.settled = true;
        resolve(value);
      },
      reject: (reason) => {
        call.settled = true;
        reject(reason);
      },
    };
    this.calls.push(call);
    const handler = this.handlers.get(method);
    if (handler) {
      try {
        const answer = handler(params);
        queueMicrotask(() => call.resolve(answer));
      } catch (failure) {
        queueMicrotask(() => call.reject(failure));
      }
    }
    return promise;
  }

  supportsCapability(name: string): boolean {
    return this.capabilities.has(name);
  }

  setChangedListener(listener: ChangedListener): void {
    this.changed = listener;
  }

  close(): void {
    this.closeCalls += 1;
  }

  // The socket went away: open requests fail and the owner hears of it once.
  loseSocket(): void {
    if (this.closed) return;
    this.closed = true;
    for (const call of this.open()) call.reject(new MessageKeyError(RPC_MESSAGE_KEYS.disconnected));
    this.onDisconnect();
  }

  open(method?: string): FakeCall[] {
    return this.calls.filter((call) => !call.settled && (method === undefined || call.method === method));
  }

  // The oldest unanswered call of `method`.
  next(method: string): FakeCall {
    const call = this.open(method)[0];
    if (!call) throw new Error(`no open call of ${method}; calls: ${this.calls.map((c) => c.method).join(", ")}`);
    return call;
  }

  count(method: string): number {
    return this.calls.filter((call) => call.method === method).length;
  }
}

// Lets queued promise callbacks run.
export async function flush(rounds = 10): Promise<void> {
  for (let i = 0; i < rounds; i += 1) await Promise.resolve();
}
