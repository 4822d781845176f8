// How an enterprise connection's access reads and whether a click may
// switch to it.

import type { EnterpriseConnection, OrganizationConnectionList } from "./providerRecords";

export type AccessTone = "valid" | "legacy" | "expiring" | "expired" | "invalid";

const ACCESS: Readonly<Record<string, { key: string; tone: AccessTone }>> = {
  valid: { key: "valid", tone: "valid" },
  permanent: { key: "permanent", tone: "valid" },
  legacy: { key: "legacy", tone: "legacy" },
  expiring: { key: "expiring", tone: "expiring" },
  expired: { key: "expired", tone: "expired" },
};

export const accessLabel = (state: string): { key: string; tone: AccessTone } => ACCESS[state] ?? { key: "invalid", tone: "invalid" };

export function switchable(list: OrganizationConnectionList | null, connection: EnterpriseConnection): boolean {
  return !!list && !list.switchLocked && connection.accessState !== "expired" && connection.accessState !== "invalid";
}

export const serviceKey = (service: string): string => `organizationService${service}`;

const DAY_MS = 86_400_000;

/** The gateway token warning: "expired", "expiring" or none. */
export function tokenWarning(profileKind: string, expiresAt: string | undefined, expired: boolean, now: number): "expired" | "expiring" | null {
  if (profileKind !== "gateway" || !expiresAt) return null;
  const time = Date.parse(expiresAt);
  if (Number.isNaN(time) || expired || time <= now) return "expired";
  return time - now <= DAY_MS ? "expiring" : null;
}
