export const RPC_MESSAGE_KEYS = {
  contractMismatch: "ws.rpc.contractMismatch",
  connectFailed: "ws.rpc.connectFailed",
  localClosed: "ws.rpc.localClosed",
  unsupportedDev: "ws.rpc.unsupportedDev",
  notConnected: "ws.rpc.notConnected",
  transportLost: "ws.rpc.transportLost",
  disconnected: "ws.rpc.disconnected",
} as const;

export type RpcMessageKey = (typeof RPC_MESSAGE_KEYS)[keyof typeof RPC_MESSAGE_KEYS];

// The key is the whole error: screens translate it when they render.
export class MessageKeyError extends Error {
  readonly messageKey: string;

  constructor(messageKey: string) {
    super(messageKey);
    this.name = "MessageKeyError";
    this.messageKey = messageKey;
  }

  override toString(): string {
    return this.messageKey;
  }
}

export const WAIT_EXPIRED_CODE = "WORKSPACE_RPC_WAIT_EXPIRED";
export const WAIT_EXPIRED_MESSAGE = "Workspace transport receipt is pending; verify the original outcome read-only";

// The request left this page but no answer came in time: the Core may have
// acted on it, so callers must check read-only instead of sending again.
export class WorkspaceRpcWaitExpiredError extends Error {
  readonly code = WAIT_EXPIRED_CODE;
  readonly method: string;

  constructor(method: string) {
    super(WAIT_EXPIRED_MESSAGE);
    this.name = "WorkspaceRpcWaitExpiredError";
    this.method = method;
  }
}
