import { CAPABILITY, CLIENT_CAPABILITIES } from "./capabilities";
import { readChangeNotice } from "./changeNotice";
import { estimateClock, timingAt, type ClockEstimate, type CoreTiming } from "./clock";
import { endpointFor, modeOf, readWorkspaceDevConnection, type ConnectionMode } from "./connectionRecord";
import { MessageKeyError, RPC_MESSAGE_KEYS, WorkspaceRpcWaitExpiredError } from "./errors";
import { readInitializeResult } from "./handshake";
import { isNonEmptyString, isObject } from "./json";
import { clientLocaleOf, type CoreLocalization } from "./localization";
import { readAssistantPreview, type AssistantPreviewRecord } from "./previewRecord";
import { createWorkspaceRequestError, FALLBACK_REQUEST_DETAIL } from "./requestError";
import { UNPROTECTED_PLATFORM, type RuntimePlatform } from "./runtimePlatform";
import {
  browserSocketFactory,
  SOCKET_OPEN,
  type CoreSocket,
  type CoreSocketEvent,
  type CoreSocketFactory,
} from "./socket";

export const CONNECT_WAIT_MS = 10_000;
export const REQUEST_WAIT_MS = 15_000;
export const CLOCK_METHOD = "workspace.message-timing.clock";

const TIMED_METHODS: ReadonlySet<string> = new Set([
  "workspace.session.send",
  "workspace.session.resume",
  "workspace.session.answer",
]);

export type AssistantPreviewListener = (record: AssistantPreviewRecord | null) => void;
export type ChangedListener = (workspaceId: string, agentId?: string) => void;
export type RequestParams = Readonly<Record<string, unknown>>;

export interface WorkspaceCoreClientOptions {
  readonly localization: CoreLocalization;
  readonly socketFactory?: CoreSocketFactory;
  // The page's monotonic clock in milliseconds.
  readonly now?: () => number;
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

// One socket to the Workspace Core, from construction to close. It never
// reconnects, retries or resends: a new connection is a new client.
export class WorkspaceCoreClient {
  readonly realKey: boolean;
  readonly production: boolean;

  private serial = 0;
  private readonly pending = new Map<number, PendingEntry>();
  private readonly socket: CoreSocket;
  private readonly mode: ConnectionMode;
  private readonly localization: CoreLocalization;
  private readonly now: () => number;
  private readonly onDisconnect: () => void;
  private capabilities: ReadonlySet<string> = new Set();
  private clock: ClockEstimate | null = null;
  private platform: RuntimePlatform = UNPROTECTED_PLATFORM;
  private onChanged: ChangedListener = () => {};
  private onPreview: AssistantPreviewListener = () => {};
  private closed = false;

  constructor(connection: unknown, onDisconnect: () => void, options: WorkspaceCoreClientOptions) {
    const record = readWorkspaceDevConnection(connection);
    const mode = record && modeOf(record.syntheticOnly, record.executionMode);
    if (!record || !mode) throw new MessageKeyError(RPC_MESSAGE_KEYS.contractMismatch);
    this.mode = mode;
    this.production = mode === "production";
    this.realKey = mode === "realKey";
    this.localization = options.localization;
    this.now = options.now ?? (() => performance.now());
    this.onDisconnect = onDisconnect;
    try {
      this.socket = (options.socketFactory ?? browserSocketFactory)(endpointFor(record));
    } catch {
      throw new MessageKeyError(RPC_MESSAGE_KEYS.connectFailed);
    }
    this.socket.addEventListener("message", this.handleMessage);
    this.socket.addEventListener("close", this.handleClose);
  }

  async initialize(token: string): Promise<void> {
    if (this.closed || this.socket.readyState > SOCKET_OPEN) {
      throw new MessageKeyError(RPC_MESSAGE_KEYS.localClosed);
    }
    if (this.socket.readyState !== SOCKET_OPEN) await this.waitForOpen();

    const result = await this.request("initialize", { token, clientCapabilities: [...CLIENT_CAPABILITIES] });
    if (this.closed) throw new MessageKeyError(RPC_MESSAGE_KEYS.disconnected);
    const outcome = readInitializeResult(result, this.mode);
    if (!outcome) {
      this.socket.close();
      throw new MessageKeyError(RPC_MESSAGE_KEYS.unsupportedDev);
    }
    this.capabilities = outcome.capabilities;
    this.platform = outcome.platform;
    if (this.capabilities.has(CAPABILITY.messageTiming)) await this.measureClock();
  }

  request(method: string, params: RequestParams = {}): Promise<unknown> {
    if (this.closed || this.socket.readyState !== SOCKET_OPEN) {
      return Promise.reject(new MessageKeyError(RPC_MESSAGE_KEYS.notConnected));
    }
    const id = ++this.serial;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        if (!this.pending.delete(id)) return;
        reject(new WorkspaceRpcWaitExpiredError(method));
      }, REQUEST_WAIT_MS);
      this.pending.set(id, { resolve, reject, timer });
      try {
        const frame = { jsonrpc: "2.0", id, method, params: this.outgoingParams(method, params) };
        this.socket.send(JSON.stringify(frame));
      } catch {
        clearTimeout(timer);
        this.pending.delete(id);
        reject(new MessageKeyError(RPC_MESSAGE_KEYS.transportLost));
      }
    });
  }

  supportsCapability(name: string): boolean {
    return this.capabilities.has(name);
  }

  runtimePlatform(): RuntimePlatform {
    return this.platform;
  }

  timingNow(): CoreTiming | null {
    return this.clock ? timingAt(this.clock, this.now()) : null;
  }

  setAssistantPreviewListener(listener: AssistantPreviewListener): void {
    this.onPreview = listener;
  }

  setChangedListener(listener: ChangedListener): void {
    this.onChanged = listener;
  }

  close(): void {
    this.socket.close();
  }

  private outgoingParams(method: string, params: RequestParams): Record<string, unknown> {
    const out: Record<string, unknown> = { ...params };
    if (TIMED_METHODS.has(method)) {
      const timing = this.timingNow();
      if (timing) out.timing = timing;
    }
    if (method === "initialize" || this.capabilities.has(CAPABILITY.i18n)) {
      out.clientLocale = clientLocaleOf(this.localization);
    }
    return out;
  }

  private waitForOpen(): Promise<void> {
    return new Promise((resolve, reject) => {
      const finish = (opened: boolean) => {
        clearTimeout(timer);
        this.socket.removeEventListener("open", onOpen);
        this.socket.removeEventListener("error", onFailure);
        this.socket.removeEventListener("close", onFailure);
        if (opened) resolve();
        else reject(new MessageKeyError(RPC_MESSAGE_KEYS.connectFailed));
      };
      const onOpen = () => finish(true);
      const onFailure = () => finish(false);
      const timer = setTimeout(() => {
        finish(false);
        // A socket that opens after we gave up would only linger.
        this.socket.close();
      }, CONNECT_WAIT_MS);
      this.socket.addEventListener("open", onOpen);
      this.socket.addEventListener("error", onFailure);
      this.socket.addEventListener("close", onFailure);
    });
  }

  private async measureClock(): Promise<void> {
    const t0 = this.now();
    try {
      const result = await this.request(CLOCK_METHOD, {});
      const estimate = estimateClock(t0, this.now(), result);
      if (estimate && !this.closed) this.clock = estimate;
    } catch {
      // Without a clock the Core simply gets no timing; the connection stands.
    }
  }

  private readonly handleMessage = (event: CoreSocketEvent): void => {
    if (this.closed || this.socket.readyState !== SOCKET_OPEN || typeof event.data !== "string") return;
    let message: unknown;
    try {
      message = JSON.parse(event.data);
    } catch {
      return;
    }
    if (!isObject(message)) return;
    if (message.method !== undefined) {
      this.handleNotification(message.method, message.params);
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
      entry.reject(this.errorFrom(message.error));
    } catch (failure) {
      entry.reject(failure);
    }
  };

  // Only the two notifications exist; anything else carrying a method is not
  // an answer to us and is dropped.
  private handleNotification(method: unknown, params: unknown): void {
    if (method === "workspace.assistant.preview") {
      if (!this.capabilities.has(CAPABILITY.assistantPreview)) return;
      const record = readAssistantPreview(params);
      if (record) this.onPreview(record);
      return;
    }
    if (method === "workspace.changed") {
      const notice = readChangeNotice(params);
      if (!notice) return;
      if (notice.agentId === undefined) this.onChanged(notice.workspaceId);
      else this.onChanged(notice.workspaceId, notice.agentId);
    }
  }

  // An error without a usable integer code is not a refusal we can trust, so
  // the outcome stays open, like a lost transport.
  private errorFrom(error: unknown): Error {
    if (!isObject(error) || !Number.isSafeInteger(error.code)) {
      return new MessageKeyError(RPC_MESSAGE_KEYS.transportLost);
    }
    const fallback = isNonEmptyString(error.message) ? error.message : FALLBACK_REQUEST_DETAIL;
    return createWorkspaceRequestError(error.code as number, error.data, fallback, this.localization);
  }

  private readonly handleClose = (): void => {
    if (this.closed) return;
    this.closed = true;
    this.capabilities = new Set();
    this.clock = null;
    this.platform = UNPROTECTED_PLATFORM;
    const entries = [...this.pending.values()];
    this.pending.clear();
    for (const entry of entries) clearTimeout(entry.timer);

    callListener(() => this.onPreview(null));
    for (const entry of entries) entry.reject(new MessageKeyError(RPC_MESSAGE_KEYS.disconnected));
    callListener(() => this.onDisconnect());
  };
}
