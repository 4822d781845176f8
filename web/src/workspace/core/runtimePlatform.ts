import { isObject } from "./json";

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
export function platformFrom(field: unknown): RuntimePlatform {
  if (field === undefined) return PROTECTED_PLATFORM;
  if (!isObject(field) || field.writeProtection !== "seatbelt") return UNPROTECTED_PLATFORM;
  const tiers = field.permissionTiers;
  const exact =
    Array.isArray(tiers) && tiers.length === 2 && tiers[0] === "full-protected" && tiers[1] === "controlled";
  return exact ? PROTECTED_PLATFORM : UNPROTECTED_PLATFORM;
}
