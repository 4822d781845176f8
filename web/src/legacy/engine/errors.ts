// The failures the client raises itself, and the engine's own refusals.

export const ENGINE_FAILURE = {
  notConnected: "not connected",
  connectionClosed: "connection closed",
  closeTimedOut: "timed out waiting for the Tavo engine connection to close",
  shutdownRefused: "the Tavo engine did not accept the shutdown request",
  snapshotMismatch: "event snapshot does not match the active ordered stream",
  terminalSequence: "terminal input sequence is unavailable; reconnect before transferring control",
  noAnswer: "the Tavo engine did not answer in time",
  refusedWithoutText: "the Tavo engine refused the request",
} as const;

export function cannotReach(host: string, port: number): string {
  return `cannot reach ws://${host}:${port}`;
}

export const METHOD_NOT_FOUND = -32601;

// Raised by the client: the engine never saw the request, or its answer was
// lost with the connection.
export class EngineClientError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "EngineClientError";
  }
}

// The engine answered with an error: its text, code and data are kept as sent.
export class EngineRequestError extends Error {
  readonly code: number | undefined;
  readonly data: unknown;

  constructor(message: string, code: number | undefined, data?: unknown) {
    super(message);
    this.name = "EngineRequestError";
    this.code = code;
    this.data = data;
  }
}

export function isMethodNotFound(error: unknown): boolean {
  return error instanceof EngineRequestError && error.code === METHOD_NOT_FOUND;
}
