// How a connection's health, last failure and capabilities read, as text
// keys of the page's dictionary and formatted figures.

import type { Capabilities, Health } from "./providerRecords";

export type ConditionKey = "connectionHealthRecovering" | "connectionHealthUnavailable" | "connectionHealthHealthy" | "connectionHealthDegraded" | "connectionHealthUnknown";

export function conditionKey(health: Health | undefined): ConditionKey {
  if (health?.circuit === "half_open") return "connectionHealthRecovering";
  if (health?.circuit === "open" || health?.state === "unavailable") return "connectionHealthUnavailable";
  if (health?.state === "healthy") return "connectionHealthHealthy";
  if (health?.state === "degraded") return "connectionHealthDegraded";
  return "connectionHealthUnknown";
}

const FAILURE_KEYS: Readonly<Record<string, string>> = {
  context_overflow: "failureContextOverflow",
  quota_exhausted: "failureQuotaExhausted",
  region_unavailable: "failureRegionUnavailable",
  rate_limit: "failureRateLimit",
  overloaded: "failureOverloaded",
  auth: "failureAuth",
  timeout: "failureTimeout",
  transient: "failureTransient",
  circuit_open: "failureCircuitOpen",
  interrupted: "failureInterrupted",
};

export const failureKindKey = (kind: string): string => FAILURE_KEYS[kind] ?? "failureUnknown";

export const dateLocale = (locale: "en" | "zh"): string => (locale === "zh" ? "zh-CN" : "en");

/** A time in the page language, or null when it does not parse. */
export function formatTime(iso: string | undefined, locale: "en" | "zh"): string | null {
  if (!iso) return null;
  const time = Date.parse(iso);
  if (Number.isNaN(time)) return null;
  return new Intl.DateTimeFormat(dateLocale(locale), { dateStyle: "medium", timeStyle: "short" }).format(time);
}

/** The next recovery probe, only while the circuit is open. */
export const nextProbe = (health: Health | undefined, locale: "en" | "zh"): string | null => (health?.circuit === "open" ? formatTime(health.retryAt, locale) : null);

/** "1M" for 1,000,000 in English; null when the window is unknown. */
export function contextTokens(capabilities: Capabilities | undefined, locale: "en" | "zh"): string | null {
  const tokens = capabilities?.contextWindowTokens;
  if (tokens === undefined || !Number.isFinite(tokens) || tokens <= 0) return null;
  return new Intl.NumberFormat(dateLocale(locale), { notation: "compact", maximumFractionDigits: 1 }).format(tokens);
}

export type CapabilityKey = "capabilitySupported" | "capabilityUnsupported" | "capabilityUnknown";

export const capabilityKey = (value: string | undefined): CapabilityKey =>
  value === "supported" ? "capabilitySupported" : value === "unsupported" ? "capabilityUnsupported" : "capabilityUnknown";

const ACCOUNTING_KEYS: Readonly<Record<string, string>> = { provider: "accountingProvider", organization: "accountingOrganization", local: "accountingLocal" };
const ACCOUNTING_HINTS: Readonly<Record<string, string>> = { provider: "accountingProviderHint", organization: "accountingOrganizationHint", local: "accountingLocalHint" };

export const accountingKeys = (authority: string | undefined): { label: string; hint: string } => ({
  label: ACCOUNTING_KEYS[authority ?? ""] ?? "accountingUnknown",
  hint: ACCOUNTING_HINTS[authority ?? ""] ?? "accountingUnknownHint",
});

const EFFORT_KEYS: Readonly<Record<string, string>> = {
  off: "effortOff",
  minimal: "effortMinimal",
  low: "effortLow",
  medium: "effortMedium",
  high: "effortHigh",
  xhigh: "effortXHigh",
  max: "effortMax",
};

/** A reasoning effort level's text key, or null for a level shown as itself. */
export const effortKey = (level: string): string | null => EFFORT_KEYS[level] ?? null;
