import { isCount, isObject, type JsonObject } from "../../lib/json";
import { RpcChannel, type RpcFailures } from "../../rpc/rpcChannel";
import type { RpcErrorObject } from "../../rpc/rpcError";
import type { RpcSocketFactory } from "../../rpc/socket";
import { CLIENT_CAPABILITIES, NO_CAPABILITIES, readEngineCapabilities, type EngineCapabilities } from "./capabilities";
import { engineSocketUrl } from "./discovery";
import { cannotReach, ENGINE_FAILURE, EngineClientError, EngineRequestError } from "./errors";
import { EventAcknowledger } from "./eventAcks";
import { loadEventCursor, saveEventCursor, type EventCursor } from "./eventCursor";
import { eventFrom, TERMINAL_CLOSED_EVENT, TERMINAL_EVENTS, type EngineEvent, type EngineEventListener } from "./events";
import type { EngineParams, OperationHost } from "./operationHost";
import { engineOperations, type EngineOperations } from "./operations";
import { OrderedEventStream } from "./orderedEvents";
import { REPLAY_PAGE_LIMIT, replayAfter } from "./replayPages";
import { pageStorage, type KeyValueStorage } from "./storage";
import { recoverEventStream, type EventRecovery } from "./streamRecovery";
import { TerminalInputs } from "./terminalInput";

export const CONNECT_WAIT_MS = 10_000;
// Long enough for the slowest engine work (installs, exports); it only stops
// a request whose answer will never come from waiting forever.
export const REQUEST_WAIT_MS = 600_000;
export const CLOSE_WAIT_MS = 4000;
export const SNAPSHOT_SESSION_LIMIT = 100;

export type InitializeResult = JsonObject & { readonly eventRecovery?: EventRecovery };

// A gap in the ordered stream that replay could not close: the owner applies
// a snapshot, as after connecting.
export interface SnapshotRequiredReport {
  readonly streamId: string;
  readonly resetReason?: string;
}

export interface EngineClientOptions {
  readonly socketFactory?: RpcSocketFactory;
  // Where the delivery position survives a reload; null keeps none.
  readonly storage?: KeyValueStorage | null;
  readonly logError?: (message: string, error: unknown) => void;
  readonly requestWaitMs?: number;
  readonly connectWaitMs?: number;
}

interface CloseWaiter {
  readonly resolve: () => void;
  readonly timer: ReturnType<typeof setTimeout>;
}

const failure = (text: string) => () => new EngineClientError(text);

function failuresFor(host: string, port: number): RpcFailures {
  return {
    connectFailed: failure(cannotReach(host, port)),
    notConnected: failure(ENGINE_FAILURE.notConnected),
    // The frame may or may not have left, or the engine's error was unusable:
    // either way the connection can no longer be trusted with this request.
    transportLost: failure(ENGINE_FAILURE.connectionClosed),
    disconnected: failure(ENGINE_FAILURE.connectionClosed),
    waitExpired: failure(ENGINE_FAILURE.noAnswer),
    refused: (error: RpcErrorObject) =>
      new EngineRequestError(error.message ?? ENGINE_FAILURE.refusedWithoutText, error.code, error.data),
  };
}

// The older interface's one client of one engine connection. It is never
// reconnected: a new connection is a new client, and the saved delivery
// position carries the ordered stream from one to the next.
export class EngineClient implements OperationHost {
  onEvent: EngineEventListener = () => {};
  onClose: () => void = () => {};
  onSnapshotRequired: (report: SnapshotRequiredReport) => void = () => {};

  readonly terminalInputs = new TerminalInputs();

  // The open connection; `opening` while its socket is still connecting.
  private channel: RpcChannel | null = null;
  private opening: RpcChannel | null = null;
  private capabilities: EngineCapabilities = NO_CAPABILITIES;
  private readonly eventListeners = new Set<EngineEventListener>();
  private readonly terminalListeners = new Set<EngineEventListener>();
  private readonly closeWaiters = new Set<CloseWaiter>();
  private readonly stream: OrderedEventStream;
  private readonly acks: EventAcknowledger;
  private gapRecovery: Promise<void> | null = null;
  private readonly socketFactory: RpcSocketFactory | undefined;
  private readonly storage: KeyValueStorage | null;
  private readonly logError: (message: string, error: unknown) => void;
  private readonly requestWaitMs: number;
  private readonly connectWaitMs: number;

  constructor(options: EngineClientOptions = {}) {
    this.socketFactory = options.socketFactory;
    this.storage = options.storage === undefined ? pageStorage() : options.storage;
    this.logError = options.logError ?? ((message, error) => console.error(message, error));
    this.requestWaitMs = options.requestWaitMs ?? REQUEST_WAIT_MS;
    this.connectWaitMs = options.connectWaitMs ?? CONNECT_WAIT_MS;
    this.stream = new OrderedEventStream({
      deliver: (event) => this.deliver(event),
      delivered: (cursor) => {
        this.saveCursor(cursor);
        this.acks.countDelivered(1);
        this.acks.schedule();
      },
      gapDetected: () => this.startGapRecovery(),
    });
    this.acks = new EventAcknowledger({
      target: () => {
        const streamId = this.stream.streamId;
        if (!this.channel || streamId === null || !this.supports("events.ack")) return null;
        return { streamId, cursor: this.stream.cursor };
      },
      send: (streamId, sequence) => this.call("events.ack", { streamId, sequence }),
    });
  }

  get connected(): boolean {
    return this.channel !== null;
  }

  // Events waiting for an earlier sequence.
  get bufferedEventCount(): number {
    return this.stream.bufferedCount;
  }

  async connect(host: string, port: number): Promise<void> {
    const failures = failuresFor(host, port);
    const url = engineSocketUrl(host, port);
    if (url === null || this.channel || this.opening) throw failures.connectFailed();
    this.resetConnection();
    // Whether the channel was this client's open connection when it closed.
    let wasCurrent = false;
    const channel: RpcChannel = new RpcChannel({
      url,
      socketFactory: this.socketFactory,
      requestWaitMs: this.requestWaitMs,
      connectWaitMs: this.connectWaitMs,
      failures,
      onNotification: (method, params) => {
        const event = eventFrom(method, params);
        if (event) this.stream.accept(event);
      },
      onClosing: () => {
        wasCurrent = this.channel === channel;
        if (wasCurrent) this.connectionClosing();
      },
      onClosed: () => {
        if (wasCurrent) this.connectionClosed();
      },
    });
    this.opening = channel;
    try {
      await channel.waitForOpen();
    } finally {
      if (this.opening === channel) this.opening = null;
    }
    // Closed again before this task resumed: nothing is left to attach to.
    if (channel.closed) throw failures.connectFailed();
    this.channel = channel;
  }

  call(method: string, params: EngineParams = {}): Promise<unknown> {
    if (!this.channel) return Promise.reject(new EngineClientError(ENGINE_FAILURE.notConnected));
    return this.channel.request(method, params);
  }

  async initialize(token: string): Promise<InitializeResult> {
    const reply = await this.call("initialize", { token, capabilities: CLIENT_CAPABILITIES });
    const result = isObject(reply) ? reply : {};
    this.capabilities = readEngineCapabilities(result.capabilities);
    const recovery = await recoverEventStream(this.stream, result.eventStream, {
      savedCursor: () => loadEventCursor(this.storage),
      saveCursor: (cursor) => this.saveCursor(cursor),
      supportsReplay: () => this.supports("events.replay"),
      replay: (streamId, after) => this.call("events.replay", { streamId, after, limit: REPLAY_PAGE_LIMIT }),
      ensureConnected: () => {
        if (!this.channel) throw new EngineClientError(ENGINE_FAILURE.connectionClosed);
      },
    });
    return recovery ? { ...result, eventRecovery: recovery } : { ...result };
  }

  async synchronizeEventSnapshot(
    sessionIds: readonly string[],
    apply: (reply: JsonObject) => void | Promise<void>,
  ): Promise<JsonObject | null> {
    if (!this.supports("events.snapshot")) return null;
    const previousHold = this.stream.hold();
    try {
      const reply = await this.call("events.snapshot", { sessionIds: sessionIds.slice(0, SNAPSHOT_SESSION_LIMIT) });
      const streamId = this.stream.streamId;
      const before = this.stream.cursor;
      if (!isObject(reply) || streamId === null || reply.streamId !== streamId || !isCount(reply.throughSequence) || reply.throughSequence < before) {
        throw new EngineClientError(ENGINE_FAILURE.snapshotMismatch);
      }
      await apply(reply);
      const through = reply.throughSequence;
      this.stream.moveCursor(through);
      this.stream.dropThroughCursor();
      this.saveCursor({ streamId, sequence: through });
      this.acks.countDelivered(Math.max(0, through - before));
      this.acks.schedule();
      return reply;
    } finally {
      this.stream.restoreHold(previousHold);
    }
  }

  flushEventAcks(): Promise<unknown> {
    return this.acks.flush();
  }

  supports(method: string): boolean {
    return this.capabilities.methods.has(method);
  }

  supportsEvent(name: string): boolean {
    return this.capabilities.events.has(name);
  }

  supportsFeature(name: string): boolean {
    return this.capabilities.features.has(name);
  }

  mayServe(method: string): boolean {
    return this.capabilities.methods.size === 0 || this.capabilities.methods.has(method);
  }

  onServerEvent(listener: EngineEventListener): () => void {
    this.eventListeners.add(listener);
    return () => this.eventListeners.delete(listener);
  }

  onTerminalEvent(listener: EngineEventListener): () => void {
    this.terminalListeners.add(listener);
    return () => this.terminalListeners.delete(listener);
  }

  waitForClose(timeoutMs = CLOSE_WAIT_MS): Promise<void> {
    if (!this.channel) return Promise.resolve();
    return new Promise((resolve, reject) => {
      const waiter: CloseWaiter = {
        resolve,
        timer: setTimeout(() => {
          this.closeWaiters.delete(waiter);
          reject(new EngineClientError(ENGINE_FAILURE.closeTimedOut));
        }, timeoutMs),
      };
      this.closeWaiters.add(waiter);
    });
  }

  async shutdownServer(): Promise<{ accepted: true }> {
    await this.flushEventAcks().catch(() => {});
    const reply = await this.call("server.shutdown", {});
    if (!isObject(reply) || reply.accepted !== true) throw new EngineClientError(ENGINE_FAILURE.shutdownRefused);
    await this.waitForClose(CLOSE_WAIT_MS);
    return { accepted: true };
  }

  close(): void {
    this.opening?.close();
    this.channel?.close();
  }

  private resetConnection(): void {
    this.acks.reset();
    this.stream.reset();
    this.terminalInputs.clear();
    this.capabilities = NO_CAPABILITIES;
  }

  // The socket closed: first forget it and what hangs on it; the channel then
  // refuses the waiting requests, and `connectionClosed` tells the owner.
  private connectionClosing(): void {
    this.channel = null;
    this.acks.cancelTimer();
    this.stream.hold();
    this.terminalInputs.clear();
  }

  private connectionClosed(): void {
    const waiters = [...this.closeWaiters];
    this.closeWaiters.clear();
    for (const waiter of waiters) {
      clearTimeout(waiter.timer);
      waiter.resolve();
    }
    this.guarded("engine close handler", () => this.onClose());
  }

  private deliver(event: EngineEvent): void {
    if (TERMINAL_EVENTS.has(event.method)) {
      if (event.method === TERMINAL_CLOSED_EVENT && typeof event.streamId === "string") {
        this.terminalInputs.forget(event.streamId);
      }
      for (const listener of [...this.terminalListeners]) this.guarded("terminal event listener", () => listener(event));
    }
    this.guarded("engine event handler", () => this.onEvent(event));
    for (const listener of [...this.eventListeners]) this.guarded("engine event listener", () => listener(event));
  }

  // One failing listener must not stall delivery for the rest.
  private guarded(what: string, run: () => void): void {
    try {
      run();
    } catch (error) {
      this.logError(`Tavo engine: ${what} failed`, error);
    }
  }

  private saveCursor(cursor: EventCursor): void {
    saveEventCursor(this.storage, cursor);
  }

  private startGapRecovery(): void {
    if (this.gapRecovery || !this.channel) return;
    this.gapRecovery = this.recoverGap().finally(() => {
      this.gapRecovery = null;
      this.stream.watchGap();
    });
  }

  // The next event stayed missing: ask the engine to resend it, and when it
  // cannot, let the owner take a snapshot. An engine that offers neither
  // leaves only a fresh connection, which starts from its current position.
  private async recoverGap(): Promise<void> {
    const streamId = this.stream.streamId;
    if (streamId === null) return;
    let resetReason: string | undefined;
    if (this.supports("events.replay")) {
      const outcome = await replayAfter(
        (after) => this.call("events.replay", { streamId, after, limit: REPLAY_PAGE_LIMIT }),
        this.stream.cursor,
        this.stream.cursor,
      );
      if (outcome.kind === "snapshotRequired") resetReason = outcome.resetReason;
    }
    if (!this.channel || this.stream.streamId !== streamId || !this.stream.hasGap()) return;
    if (this.supports("events.snapshot")) {
      const report = resetReason === undefined ? { streamId } : { streamId, resetReason };
      this.guarded("snapshot request handler", () => this.onSnapshotRequired(report));
      return;
    }
    this.logError("Tavo engine: the ordered event stream has a gap it cannot close; reconnecting", streamId);
    this.close();
  }
}

export interface EngineClient extends EngineOperations {}
Object.assign(EngineClient.prototype, engineOperations);
