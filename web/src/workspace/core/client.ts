import { RpcChannel, type RpcFailures, type RpcParams } from "../../rpc/rpcChannel";
import type { RpcSocketFactory } from "../../rpc/socket";
import { SOCKET_OPEN } from "../../rpc/socket";
import { CAPABILITY, CLIENT_CAPABILITIES } from "./capabilities";
import { readChangeNotice } from "./changeNotice";
import { estimateClock, timingAt, type ClockEstimate, type CoreTiming } from "./clock";
import { endpointFor, modeOf, readWorkspaceDevConnection, type ConnectionMode } from "./connectionRecord";
import { MessageKeyError, RPC_MESSAGE_KEYS, WorkspaceRpcWaitExpiredError } from "./errors";
import { readInitializeResult } from "./handshake";
import { clientLocaleOf, type CoreLocalization } from "./localization";
import { readAssistantPreview, type AssistantPreviewRecord } from "./previewRecord";
import { createWorkspaceRequestError, FALLBACK_REQUEST_DETAIL } from "./requestError";
import { UNPROTECTED_PLATFORM, type RuntimePlatform } from "./runtimePlatform";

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
export type RequestParams = RpcParams;

export interface WorkspaceCoreClientOptions {
  readonly localization: CoreLocalization;
  readonly socketFactory?: RpcSocketFactory;
  // The page's monotonic clock in milliseconds.
  readonly now?: () => number;
}

const keyError = (key: string) => () => new MessageKeyError(key);

// One socket to the Workspace Core, from construction to close. It never
// reconnects, retries or resends: a new connection is a new client.
export class WorkspaceCoreClient {
  readonly realKey: boolean;
  readonly production: boolean;

  private readonly channel: RpcChannel;
  private readonly mode: ConnectionMode;
  private readonly localization: CoreLocalization;
  private readonly now: () => number;
  private capabilities: ReadonlySet<string> = new Set();
  private clock: ClockEstimate | null = null;
  private platform: RuntimePlatform = UNPROTECTED_PLATFORM;
  private onChanged: ChangedListener = () => {};
  private onPreview: AssistantPreviewListener = () => {};

  constructor(connection: unknown, onDisconnect: () => void, options: WorkspaceCoreClientOptions) {
    const record = readWorkspaceDevConnection(connection);
    const mode = record && modeOf(record.syntheticOnly, record.executionMode);
    if (!record || !mode) throw new MessageKeyError(RPC_MESSAGE_KEYS.contractMismatch);
    this.mode = mode;
    this.production = mode === "production";
    this.realKey = mode === "realKey";
    this.localization = options.localization;
    this.now = options.now ?? (() => performance.now());
    const failures: RpcFailures = {
      connectFailed: keyError(RPC_MESSAGE_KEYS.connectFailed),
      notConnected: keyError(RPC_MESSAGE_KEYS.notConnected),
      transportLost: keyError(RPC_MESSAGE_KEYS.transportLost),
      disconnected: keyError(RPC_MESSAGE_KEYS.disconnected),
      waitExpired: (method) => new WorkspaceRpcWaitExpiredError(method),
      refused: (error) => createWorkspaceRequestError(error.code, error.data, error.message ?? FALLBACK_REQUEST_DETAIL, this.localization),
    };
    this.channel = new RpcChannel({
      url: endpointFor(record),
      socketFactory: options.socketFactory,
      requestWaitMs: REQUEST_WAIT_MS,
      connectWaitMs: CONNECT_WAIT_MS,
      failures,
      onNotification: (method, params) => this.handleNotification(method, params),
      onClosing: () => {
        this.capabilities = new Set();
        this.clock = null;
        this.platform = UNPROTECTED_PLATFORM;
        this.onPreview(null);
      },
      onClosed: onDisconnect,
    });
  }

  async initialize(token: string): Promise<void> {
    if (this.channel.closed || this.channel.readyState > SOCKET_OPEN) {
      throw new MessageKeyError(RPC_MESSAGE_KEYS.localClosed);
    }
    if (this.channel.readyState !== SOCKET_OPEN) await this.channel.waitForOpen();

    const result = await this.request("initialize", { token, clientCapabilities: [...CLIENT_CAPABILITIES] });
    if (this.channel.closed) throw new MessageKeyError(RPC_MESSAGE_KEYS.disconnected);
    const outcome = readInitializeResult(result, this.mode);
    if (!outcome) {
      this.channel.close();
      throw new MessageKeyError(RPC_MESSAGE_KEYS.unsupportedDev);
    }
    this.capabilities = outcome.capabilities;
    this.platform = outcome.platform;
    if (this.capabilities.has(CAPABILITY.messageTiming)) await this.measureClock();
  }

  request(method: string, params: RequestParams = {}): Promise<unknown> {
    if (!this.channel.open) return Promise.reject(new MessageKeyError(RPC_MESSAGE_KEYS.notConnected));
    let outgoing: Record<string, unknown>;
    try {
      outgoing = this.outgoingParams(method, params);
    } catch {
      return Promise.reject(new MessageKeyError(RPC_MESSAGE_KEYS.transportLost));
    }
    return this.channel.request(method, outgoing);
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
    this.channel.close();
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

  private async measureClock(): Promise<void> {
    const t0 = this.now();
    try {
      const result = await this.request(CLOCK_METHOD, {});
      const estimate = estimateClock(t0, this.now(), result);
      if (estimate && !this.channel.closed) this.clock = estimate;
    } catch {
      // Without a clock the Core simply gets no timing; the connection stands.
    }
  }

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
}
