// Version order and the rules for offering a found desktop release.

import type { UpdatePreferences } from "./workspaceSettings";

export const VERSION_PATTERN = /^\d+\.\d+\.\d+(?:-[a-zA-Z0-9.-]+)?$/;

interface ParsedVersion {
  readonly numbers: readonly [bigint, bigint, bigint];
  readonly prerelease: readonly string[] | null;
}

function parse(version: string): ParsedVersion | null {
  if (!VERSION_PATTERN.test(version)) return null;
  const dash = version.indexOf("-");
  const core = dash < 0 ? version : version.slice(0, dash);
  const [major, minor, patch] = core.split(".").map((part) => BigInt(part)) as [bigint, bigint, bigint];
  return { numbers: [major, minor, patch], prerelease: dash < 0 ? null : version.slice(dash + 1).split(".") };
}

const NUMERIC = /^\d+$/;

// Negative when a sorts before b.
function compareIdentifiers(a: string, b: string): number {
  if (NUMERIC.test(a) && NUMERIC.test(b)) {
    const [x, y] = [BigInt(a), BigInt(b)];
    return x === y ? 0 : x < y ? -1 : 1;
  }
  return a === b ? 0 : a < b ? -1 : 1;
}

export function isNewerVersion(a: string, b: string): boolean {
  const left = parse(a);
  const right = parse(b);
  if (!left || !right) return false;
  for (let i = 0; i < 3; i += 1) {
    if (left.numbers[i] !== right.numbers[i]) return left.numbers[i]! > right.numbers[i]!;
  }
  if (left.prerelease === null || right.prerelease === null) return left.prerelease === null && right.prerelease !== null;
  const length = Math.max(left.prerelease.length, right.prerelease.length);
  for (let i = 0; i < length; i += 1) {
    const x = left.prerelease[i];
    const y = right.prerelease[i];
    if (x === undefined || y === undefined) return x !== undefined;
    const order = compareIdentifiers(x, y);
    if (order !== 0) return order > 0;
  }
  return false;
}

export function shouldNotify(version: string, preferences: UpdatePreferences, now: number): boolean {
  const skipped = preferences.skippedVersion;
  if (skipped !== null && !isNewerVersion(version, skipped)) return false;
  const snooze = preferences.snooze;
  return !(snooze !== null && snooze.version === version && snooze.until > now);
}
