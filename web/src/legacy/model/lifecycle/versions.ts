// Which engine is running relative to the one that ships beside the desktop,
// by Semantic Versioning precedence. Numbers are compared as unbounded
// integers, so a very long version never loses precision.

export const SHIPPED_ENGINE_VERSION = "1.2.0\n".trim();

export type VersionComparison = "unknown" | "incompatible" | "matching" | "older" | "newer";

const VERSION =
  /^v?(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(?:-([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?(?:\+[0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*)?$/;
const NUMERIC = /^\d+$/;

interface Parsed {
  readonly core: readonly bigint[];
  readonly prerelease: readonly string[];
}

function parse(text: string): Parsed | null {
  const match = VERSION.exec(text.trim());
  if (!match) return null;
  const prerelease = match[4] === undefined ? [] : match[4].split(".");
  if (prerelease.some((id) => NUMERIC.test(id) && id.length > 1 && id.startsWith("0"))) return null;
  return { core: [BigInt(match[1]!), BigInt(match[2]!), BigInt(match[3]!)], prerelease };
}

const sign = (a: bigint | string, b: bigint | string) => (a === b ? 0 : a < b ? -1 : 1);

function compareIdentifiers(a: string, b: string): number {
  const numericA = NUMERIC.test(a);
  const numericB = NUMERIC.test(b);
  if (numericA && numericB) return sign(BigInt(a), BigInt(b));
  if (numericA !== numericB) return numericA ? -1 : 1;
  return sign(a, b);
}

function precedence(a: Parsed, b: Parsed): number {
  for (let i = 0; i < 3; i += 1) {
    const order = sign(a.core[i]!, b.core[i]!);
    if (order !== 0) return order;
  }
  if (a.prerelease.length === 0 || b.prerelease.length === 0) {
    // A release ranks above any pre-release of the same numbers.
    if (a.prerelease.length === b.prerelease.length) return 0;
    return a.prerelease.length === 0 ? 1 : -1;
  }
  const length = Math.min(a.prerelease.length, b.prerelease.length);
  for (let i = 0; i < length; i += 1) {
    const order = compareIdentifiers(a.prerelease[i]!, b.prerelease[i]!);
    if (order !== 0) return order;
  }
  return sign(BigInt(a.prerelease.length), BigInt(b.prerelease.length));
}

/** The running version against the expected one. */
export function compareVersions(running: string, expected: string): VersionComparison {
  if (running.trim() === "") return "unknown";
  const a = parse(running);
  const b = parse(expected);
  if (!a || !b) return "incompatible";
  const order = precedence(a, b);
  return order === 0 ? "matching" : order < 0 ? "older" : "newer";
}

export function compareEngineVersion(version: string): VersionComparison {
  return compareVersions(version, SHIPPED_ENGINE_VERSION);
}

export function isMismatchedEngine(version: string): boolean {
  const result = compareEngineVersion(version);
  return result === "older" || result === "incompatible";
}
