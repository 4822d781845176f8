import { isObject } from "../../lib/json";

export type PermissionTier = "full-protected" | "controlled";

export interface RuntimePlatform {
  readonly systemWriteProtection: boolean;
  readonly permissionTiers: readonly PermissionTier[];
}

export const PROTECTED_PLATFORM: RuntimePlatform = Object.freeze({
  systemWriteProtection: true,
  permissionTiers: Object.freeze(["full-protected", "controlled"] as const),
});

export const UNPROTECTED_PLATFORM: RuntimePlatform = Object.freeze({
  systemWriteProtection: false,
  permissionTiers: Object.freeze(["controlled"] as const),
});

// Anything short of the exact protected description offers only "controlled",
// so a Core that cannot enforce write protection is never offered full access.
// A Core that says nothing is taken to run here, and Linux has no system
// write protection.
export function platformFrom(field: unknown): RuntimePlatform {
  if (!isObject(field) || field.writeProtection !== "seatbelt") return UNPROTECTED_PLATFORM;
  const tiers = field.permissionTiers;
  const exact =
    Array.isArray(tiers) && tiers.length === 2 && tiers[0] === "full-protected" && tiers[1] === "controlled";
  return exact ? PROTECTED_PLATFORM : UNPROTECTED_PLATFORM;
}
