// Route keys, connection ids and the rules that decide which fields and
// buttons a route allows.

import type { CurrentRoute, ProviderEntry, ProviderSettingsRecord } from "./providerRecords";

export const SUBSCRIPTION_PLANS: readonly string[] = ["token-plan", "minimax-token-plan", "volcengine-agent-plan", "volcengine-coding-plan"];
export const LEGACY_PROVIDER_IDS: readonly string[] = ["qwen", "qwen-oauth"];
const ID_PATTERN = /^[A-Za-z0-9][A-Za-z0-9._-]{0,63}$/;
const ID_UNITS = 64;
const SUFFIX_LIMIT = 999;
const TIME_STEM_UNITS = 54;

export const isSubscriptionPlan = (provider: string): boolean => SUBSCRIPTION_PLANS.includes(provider);

export const isLegacyProvider = (entry: ProviderEntry | undefined, id: string): boolean => (entry?.legacy ?? false) || LEGACY_PROVIDER_IDS.includes(id);

/** A base URL as the engine compares them; text that is no URL stays distinct from every URL. */
export function normaliseBaseURL(value: string): string {
  const trimmed = value.trim().replace(/\/+$/, "");
  if (trimmed === "") return "";
  try {
    const url = new URL(trimmed);
    return `${url.protocol}//${url.host.toLowerCase()}${url.pathname.replace(/\/+$/, "")}`;
  } catch {
    return `invalid:${trimmed}`;
  }
}

export function routeKey(provider: string, baseURL: string, model: string): string {
  return `${provider}\u0000${normaliseBaseURL(baseURL)}\u0000${model.trim()}`;
}

export function slugOf(value: string): string {
  return value
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9._-]+/g, "-")
    .replace(/^[._-]+|[._-]+$/g, "")
    .slice(0, ID_UNITS);
}

/** The first id not taken: the slug, then the slug with "-2" up to "-999", then a time stamp. */
export function freshId(seed: string, fallback: string, taken: ReadonlySet<string>, now: () => number = Date.now): string {
  const slug = slugOf(seed) || fallback;
  if (!taken.has(slug)) return slug;
  for (let number = 2; number <= SUFFIX_LIMIT; number += 1) {
    const suffix = `-${number}`;
    const candidate = `${slug.slice(0, ID_UNITS - suffix.length)}${suffix}`;
    if (!taken.has(candidate)) return candidate;
  }
  return `${slug.slice(0, TIME_STEM_UNITS)}-${now().toString(36)}`;
}

export function freshPersonalId(seed: string, record: ProviderSettingsRecord | null, enterpriseIds: readonly string[], now?: () => number): string {
  const taken = new Set(["personal", ...(record?.connections ?? []).map((connection) => connection.id), ...enterpriseIds]);
  return freshId(seed, "personal-model", taken, now);
}

export function hostSlug(address: string): string {
  try {
    return slugOf(new URL(address.trim()).hostname);
  } catch {
    return "";
  }
}

export function freshEnterpriseId(seed: string, enterpriseIds: readonly string[], reenrolling: string | null, now?: () => number): string {
  const taken = new Set(enterpriseIds.filter((id) => id !== reenrolling));
  return freshId(seed, "enterprise", taken, now);
}

export const isValidConnectionId = (id: string): boolean => ID_PATTERN.test(id) && id !== "personal";

export function keepKey(current: CurrentRoute, draft: { provider: string; baseURL: string }, entry: ProviderEntry | undefined): boolean {
  const draftBase = normaliseBaseURL(draft.baseURL || entry?.defaultBaseURL || "");
  return current.profileId === "personal" && draft.provider === current.provider && draftBase === normaliseBaseURL(current.baseURL) && current.keyConfigured;
}

export const routeLocked = (current: CurrentRoute): boolean => current.environmentOverride || ["flag", "env", "pin"].includes(current.profileSource);

export const switchLocked = (record: ProviderSettingsRecord): boolean => record.switchLocked || record.current.environmentOverride;

export function selectablePresets(record: ProviderSettingsRecord | null): ProviderEntry[] {
  return (record?.providers ?? []).filter((entry) => entry.location !== "managed" && !isLegacyProvider(entry, entry.id));
}

/** Whether a draft model may be saved: listed, or verified on a route whose test did not exclude it. */
export function modelAllowed(options: readonly string[], model: string, verified: boolean, provider: string, liveModels: readonly string[]): boolean {
  if (options.length === 0 || options.includes(model.trim())) return true;
  return verified && (!isSubscriptionPlan(provider) || liveModels.length === 0);
}

/** A control address enrolment may send a one-time code to: HTTPS, or HTTP to this computer only. */
export function enrollmentAddressAllowed(address: string): boolean {
  let url: URL;
  try {
    url = new URL(address.trim());
  } catch {
    return false;
  }
  if (url.protocol === "https:") return true;
  if (url.protocol !== "http:") return false;
  const host = url.hostname.toLowerCase();
  return host === "localhost" || host === "[::1]" || /^127(\.\d{1,3}){3}$/.test(host);
}

/** Every occurrence of a typed secret in an error text, replaced. */
export function redactSecret(message: string, secret: string): string {
  return secret ? message.split(secret).join("[redacted]") : message;
}
