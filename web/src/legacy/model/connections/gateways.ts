// The chat-bot gateways as the engine reports them, and the rules that turn
// a status record into its badge, description, notices and advice.

import { isObject, type JsonObject } from "../../../lib/json";

export interface PendingAuthorization {
  readonly id: string;
  readonly code: string;
}

export interface GatewayStatus {
  readonly platform: string;
  readonly label: string;
  readonly running: boolean;
  readonly runtimeState: string;
  readonly configured: boolean;
  readonly configuration: string;
  readonly directMessageAccess: string;
  readonly lastConnectedAt?: number;
  readonly lastPollAt?: number;
  readonly lastMessageAt?: number;
  readonly lastErrorAt?: number;
  readonly lastErrorCode?: string;
  readonly pid?: number;
  readonly managedByServe: boolean;
  readonly credentialSource?: string;
  readonly pendingAuthorization?: PendingAuthorization;
}

// What the engine lets the page do, by the methods it lists.
export interface GatewayOffers {
  readonly login: boolean;
  readonly saveCredential: boolean;
  readonly removeCredential: boolean;
  readonly lifecycle: boolean;
  readonly approve: boolean;
}

export type Tone = "neutral" | "success" | "warning" | "error";

const str = (value: unknown): string => (typeof value === "string" ? value : "");
const time = (value: unknown): number | undefined => (typeof value === "number" && Number.isFinite(value) ? value : undefined);

function readPending(value: unknown): PendingAuthorization | undefined {
  if (!isObject(value) || typeof value.id !== "string" || typeof value.code !== "string") return undefined;
  return { id: value.id, code: value.code };
}

export function readGateway(value: unknown): GatewayStatus | null {
  if (!isObject(value) || typeof value.platform !== "string" || !value.platform) return null;
  const record: JsonObject = value;
  return {
    platform: record.platform as string,
    label: str(record.label) || (record.platform as string),
    running: record.running === true,
    runtimeState: str(record.runtimeState),
    configured: record.configured === true,
    configuration: str(record.configuration),
    directMessageAccess: str(record.directMessageAccess),
    lastConnectedAt: time(record.lastConnectedAt),
    lastPollAt: time(record.lastPollAt),
    lastMessageAt: time(record.lastMessageAt),
    lastErrorAt: time(record.lastErrorAt),
    lastErrorCode: str(record.lastErrorCode) || undefined,
    pid: time(record.pid),
    managedByServe: record.managedByServe === true,
    credentialSource: str(record.credentialSource) || undefined,
    pendingAuthorization: readPending(record.pendingAuthorization),
  };
}

export function readGateways(value: unknown): GatewayStatus[] {
  return Array.isArray(value) ? value.map(readGateway).filter((entry): entry is GatewayStatus => entry !== null) : [];
}

// An action's record replaces the one of the same platform, or joins the list.
export function mergeGateway(list: readonly GatewayStatus[], record: GatewayStatus): GatewayStatus[] {
  const at = list.findIndex((entry) => entry.platform === record.platform);
  return at < 0 ? [...list, record] : list.map((entry, index) => (index === at ? record : entry));
}

const TROUBLED = new Set(["degraded", "failed", "unreadable"]);
export const isOnline = (gateway: GatewayStatus) => gateway.running && gateway.runtimeState === "connected";

export interface Badge {
  readonly key: "transportOnline" | "starting" | "degraded" | "stopped" | "notConfigured";
  readonly tone: Tone;
}

export function statusBadge(gateway: GatewayStatus): Badge {
  if (isOnline(gateway)) return { key: "transportOnline", tone: gateway.directMessageAccess === "ready" ? "success" : "warning" };
  if (gateway.running && gateway.runtimeState === "starting") return { key: "starting", tone: "warning" };
  if (gateway.running || TROUBLED.has(gateway.runtimeState)) return { key: "degraded", tone: "warning" };
  if (gateway.configured) return { key: "stopped", tone: "warning" };
  return { key: "notConfigured", tone: "neutral" };
}

const CREDENTIAL_KEYS: Record<string, string> = { ready: "ready", "process-only": "processOnly", missing: "missing", incomplete: "incomplete" };
export const credentialKey = (gateway: GatewayStatus) => CREDENTIAL_KEYS[gateway.configuration] ?? "unreadable";

export function directKey(access: string): "directReady" | "directBlocked" | "directUnknown" {
  if (access === "ready") return "directReady";
  return access === "blocked" ? "directBlocked" : "directUnknown";
}

export function lastSignal(gateway: GatewayStatus): number | null {
  const times = [gateway.lastConnectedAt, gateway.lastPollAt, gateway.lastMessageAt].filter((value): value is number => value !== undefined);
  return times.length ? Math.max(...times) : null;
}

export interface DirectNotice {
  readonly titleKey: "directReady" | "directBlocked" | "directUnknown";
  readonly bodyKey: string;
  readonly tone: Tone;
}

export function directNotice(gateway: GatewayStatus): DirectNotice | null {
  if (!isOnline(gateway)) return null;
  const titleKey = directKey(gateway.directMessageAccess);
  if (titleKey === "directBlocked") return { titleKey, bodyKey: "directBlockedHint", tone: "warning" };
  if (titleKey === "directUnknown") return { titleKey, bodyKey: "directUnknownHint", tone: "warning" };
  return { titleKey, bodyKey: gateway.platform === "weixin" ? "weixinOnlineHint" : "feishuOnlineHint", tone: "neutral" };
}

// A WeChat session that expired after (or without) its last connection.
function sessionExpired(gateway: GatewayStatus): boolean {
  if (gateway.platform !== "weixin" || gateway.lastErrorCode !== "session-expired" || isOnline(gateway)) return false;
  if (gateway.lastConnectedAt === undefined) return true;
  return gateway.lastErrorAt === undefined || gateway.lastErrorAt >= gateway.lastConnectedAt;
}

// The advice key, "start" included; null for none.
export function adviceKey(gateway: GatewayStatus, offers: GatewayOffers): string | null {
  const weixinLogin = offers.login ? "weixinDesktopLogin" : "weixinLogin";
  if (sessionExpired(gateway)) return weixinLogin;
  if (TROUBLED.has(gateway.runtimeState)) return "inspect";
  if (gateway.running) return null;
  if (gateway.configuration === "unreadable") return "repairState";
  if (gateway.configuration !== "ready") {
    if (gateway.platform === "weixin") return weixinLogin;
    if (gateway.platform === "feishu") return offers.saveCredential ? "feishuConfigure" : "feishuConfigureLegacy";
  }
  return offers.lifecycle ? null : "start";
}

// An unconfigured Feishu gateway explains itself in its credential form instead.
export function showsAdvice(gateway: GatewayStatus, offers: GatewayOffers): boolean {
  return !(gateway.platform === "feishu" && !gateway.configured && offers.saveCredential);
}

export const APP_ID = /^cli_[A-Za-z0-9_-]{4,123}$/;
export const APP_SECRET = /^[^\s\u0000-\u001f\u007f]{8,512}$/;

export const credentialValid = (appId: string, secret: string) => APP_ID.test(appId.trim()) && APP_SECRET.test(secret);

export const FINAL_PHASES: ReadonlySet<string> = new Set(["confirmed", "cancelled", "timed-out", "failed"]);

export interface GatewayLogin {
  readonly id: string;
  readonly phase: string;
  readonly qrPayload?: string;
  readonly qrRevision: number;
  readonly errorCode?: string;
  readonly deadlineAt?: number;
}

export function readLogin(value: unknown): GatewayLogin | null {
  if (!isObject(value) || typeof value.id !== "string" || typeof value.phase !== "string") return null;
  return {
    id: value.id,
    phase: value.phase,
    qrPayload: str(value.qrPayload) || undefined,
    qrRevision: time(value.qrRevision) ?? 0,
    errorCode: str(value.errorCode) || undefined,
    deadlineAt: time(value.deadlineAt),
  };
}

export const isFinal = (login: GatewayLogin) => FINAL_PHASES.has(login.phase);

const PHASE_TEXTS: Record<string, readonly [string, string]> = {
  waiting: ["waitingTitle", "waitingBody"],
  scanned: ["scannedTitle", "scannedBody"],
  confirmed: ["confirmedTitle", "confirmedBody"],
  cancelled: ["cancelledTitle", "cancelledBody"],
  "timed-out": ["timedOutTitle", "timedOutBody"],
};
const HINTS: Record<string, string> = { network: "networkHint", "qr-expired": "expiredHint", "local-state": "localStateHint" };

export function loginTexts(login: GatewayLogin): { readonly title: string; readonly body: string; readonly hint: string | null } {
  const [title, body] = PHASE_TEXTS[login.phase] ?? ["failedTitle", "failedBody"];
  return { title, body, hint: login.errorCode ? (HINTS[login.errorCode] ?? null) : null };
}

// The one action under the panel: cancel an active login, retry an ended one.
export function loginAction(login: GatewayLogin): "cancel" | "retry" | null {
  if (!isFinal(login)) return "cancel";
  return login.phase === "confirmed" ? null : "retry";
}

export const clip = (text: string, limit = 220) => text.slice(0, limit);
