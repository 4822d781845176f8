// How the runtimes page reads the workspace's runtimes record and what each
// runtime row says.

export const HOST_LOGIN_ONLY = new Set(["opencode", "gemini", "kimi", "copilot", "cursor", "grok"]);
export const UNVERIFIED = new Set(["kimi", "copilot", "cursor", "grok"]);
export const SEPARATE_GUIDE = new Set(["copilot", "cursor", "grok"]);
export const MANUAL_GUIDE = new Set(["gemini", "kimi"]);

// The makers' own installation documentation.
export const INSTALL_GUIDES: Readonly<Record<string, string>> = {
  gemini: "https://github.com/google-gemini/gemini-cli",
  kimi: "https://github.com/MoonshotAI/kimi-cli",
  copilot: "https://github.com/github/copilot-cli",
  cursor: "https://cursor.com/cli",
  grok: "https://docs.x.ai",
};

const REASONS = new Set(["not_installed", "unsafe_file", "legacy_unsupported", "adapter_pending", "detection_failed", "host_login_required"]);
const USES = new Set(["ready", "confirm_first_use", "confirm_update", "detecting"]);

export type LoginSource = "host" | "isolated";

export interface RuntimeRow {
  readonly runtimeId: string;
  readonly label: string;
  readonly version: string;
  readonly state: string;
  readonly registered: boolean;
  readonly use: string;
  readonly unavailableReason: string;
  readonly loginSource: string;
  readonly fingerprint: string;
  readonly path: string;
  readonly driverAvailable: boolean;
}

export interface RuntimesRecord {
  readonly options: readonly RuntimeRow[];
  readonly completedAt: number | null;
  readonly running: boolean;
  readonly incomplete: boolean;
  readonly operations: readonly { readonly id: string; readonly runtimeId: string; readonly state: string }[];
}

type Loose = Record<string, unknown>;
const text = (value: unknown) => (typeof value === "string" ? value : "");
const object = (value: unknown): Loose => (typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Loose) : {});
const list = (value: unknown): Loose[] => (Array.isArray(value) ? value.map(object) : []);

export function readRuntimes(value: unknown): RuntimesRecord {
  const record = object(value);
  const detection = object(record.detection);
  const options = list(record.options)
    .filter((entry) => text(entry.runtimeId) !== "" && entry.runtimeId !== "pi")
    .slice(0, 16)
    .map((entry) => ({
      runtimeId: text(entry.runtimeId),
      label: text(entry.label) || text(entry.runtimeId),
      version: text(entry.version),
      state: text(entry.state),
      registered: entry.registered === true,
      use: text(entry.use),
      unavailableReason: text(entry.unavailableReason),
      loginSource: text(entry.loginSource),
      fingerprint: text(entry.fingerprint),
      path: text(entry.path),
      driverAvailable: entry.generalAgentDriverAvailable !== false,
    }));
  return {
    options,
    completedAt: typeof detection.completedAt === "number" ? detection.completedAt : null,
    running: detection.running === true,
    incomplete: Array.isArray(detection.incomplete) && detection.incomplete.length > 0,
    operations: list(record.operations)
      .filter((entry) => text(entry.id) !== "")
      .map((entry) => ({ id: text(entry.id), runtimeId: text(entry.runtimeId), state: text(entry.state) })),
  };
}

// The availability text of a row, or null when the runtime reports none.
export function availabilityKey(row: RuntimeRow): { key: string; reason?: string } | null {
  if (row.use === "unavailable") {
    const reason = REASONS.has(row.unavailableReason) ? row.unavailableReason : "unknown";
    return { key: "ws.rf.status.unavailable", reason: `ws.rf.reason.${reason}` };
  }
  return USES.has(row.use) ? { key: `ws.rf.status.${row.use}` } : null;
}

// The fallback status line when the runtime reports no availability.
export function stateKey(row: RuntimeRow, detecting: boolean, detectionDone: boolean): string {
  if (row.registered) return "ws.runtimes.registered";
  if (row.state === "detected") return "ws.runtimes.detected";
  if (row.state === "integrity_failed") return "ws.runtimes.integrityFailed";
  if (row.state === "detection_failed") return "ws.runtimes.detectFailed";
  if (row.state === "detecting" || detecting || !detectionDone) return "ws.runtimes.checking";
  return "ws.runtimes.missing";
}

// "agy" signs in only separately; host-login-only runtimes never do.
export function loginChoices(runtimeId: string): { host: boolean; isolated: boolean } {
  return { host: runtimeId !== "agy", isolated: !HOST_LOGIN_ONLY.has(runtimeId) };
}

export const presetLogin = (runtimeId: string): LoginSource => (runtimeId === "agy" ? "isolated" : "host");

export const maxMegabytes = (bytes: number) => Math.ceil(bytes / 1_048_576);

export function operationKey(state: string): string | null {
  if (state === "downloading") return "ws.runtimes.downloading";
  if (state === "registered") return "ws.runtimes.installed";
  if (state === "failed") return "ws.runtimes.failed";
  if (state === "cancelled") return "ws.runtimes.cancelled";
  return null;
}

export function lastCheckedTime(at: number, language: string): string {
  const locale = language === "en" ? "en" : language === "zh-Hant" ? "zh-TW" : "zh-CN";
  return new Date(at).toLocaleTimeString(locale, { hour: "2-digit", minute: "2-digit" });
}
