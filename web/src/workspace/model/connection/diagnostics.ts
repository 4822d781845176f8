// Every failure of a connection attempt comes down to one diagnostic code,
// which the boot view shows and users quote when they report a problem.

export const DIAGNOSTIC = {
  sidecarUnavailable: "CORE_SIDECAR_UNAVAILABLE",
  startFailed: "CORE_START_FAILED",
  exited: "CORE_EXITED",
  startPending: "CORE_START_PENDING",
  discoveryRefused: "CORE_DISCOVERY_REFUSED",
  attachmentRefused: "CORE_ATTACHMENT_REFUSED",
  workerUnavailable: "CORE_WORKER_UNAVAILABLE",
  connectFailed: "CORE_CONNECT_FAILED",
  handshakeFailed: "CORE_HANDSHAKE_FAILED",
  loadFailed: "WORKSPACE_LOAD_FAILED",
  connectionClosed: "CORE_CONNECTION_CLOSED",
} as const;

export type DiagnosticCode = (typeof DIAGNOSTIC)[keyof typeof DIAGNOSTIC];

// The native side keeps these texts word for word; only an exact match counts.
export const NATIVE_FAILURE_CODES: ReadonlyMap<string, DiagnosticCode> = new Map([
  ["The exact Tavo Core sidecar is unavailable", DIAGNOSTIC.sidecarUnavailable],
  ["Cannot start Workspace Core", DIAGNOSTIC.startFailed],
  ["Workspace Core startup failed; original data preserved", DIAGNOSTIC.exited],
  [
    "Workspace startup is not yet confirmed; attachment may be retried without restarting or resending tasks",
    DIAGNOSTIC.startPending,
  ],
  ["Another owned Workspace startup is still pending; no new engine was launched", DIAGNOSTIC.startPending],
  ["Existing Workspace discovery is unsafe; data preserved", DIAGNOSTIC.discoveryRefused],
  ["Existing Workspace engine cannot be safely attached", DIAGNOSTIC.attachmentRefused],
  ["Workspace startup worker unavailable", DIAGNOSTIC.workerUnavailable],
]);

export type AttemptPhase = "connecting" | "handshake" | "loading";

const PHASE_CODES: Readonly<Record<AttemptPhase, DiagnosticCode>> = {
  connecting: DIAGNOSTIC.connectFailed,
  handshake: DIAGNOSTIC.handshakeFailed,
  loading: DIAGNOSTIC.loadFailed,
};

// A failed command arrives as its bare message string.
function failureText(failure: unknown): string {
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message;
  return "";
}

export function diagnosticFor(failure: unknown, phase: AttemptPhase): DiagnosticCode {
  return NATIVE_FAILURE_CODES.get(failureText(failure)) ?? PHASE_CODES[phase];
}

// Boot texts of the codes that have their own; the others show the general failure.
export const DIAGNOSTIC_KEYS: Readonly<Partial<Record<DiagnosticCode, string>>> = {
  CORE_SIDECAR_UNAVAILABLE: "ws.boot.sidecarUnavailable",
  CORE_START_FAILED: "ws.boot.startFailed",
  CORE_EXITED: "ws.boot.coreExited",
  CORE_START_PENDING: "ws.boot.startPending",
  CORE_DISCOVERY_REFUSED: "ws.boot.attachmentRefused",
  CORE_ATTACHMENT_REFUSED: "ws.boot.attachmentRefused",
  CORE_HANDSHAKE_FAILED: "ws.boot.handshakeFailed",
  WORKSPACE_LOAD_FAILED: "ws.boot.loadFailed",
};

export const GENERAL_FAILURE_KEY = "ws.boot.failed";

export function diagnosticKey(code: DiagnosticCode): string {
  return DIAGNOSTIC_KEYS[code] ?? GENERAL_FAILURE_KEY;
}
