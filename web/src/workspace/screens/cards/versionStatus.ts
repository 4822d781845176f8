// The version history of a runtime's command-line program, as the Core
// reports it per runtime option. A status that contradicts itself is not
// shown as fact: the note then says compatibility could not be confirmed.

const KNOWN_RUNTIMES = ["tavo", "pi", "opencode", "codex", "claude", "agy", "gemini", "kimi", "copilot", "cursor", "grok"];
const MAX_OPTIONS = 16;
const VERSION = /^\d{1,4}\.\d{1,4}\.\d{1,4}$/;
const KEYS = ["schemaVersion", "lastSuccessfulVersion", "currentVersion", "change", "compatibility", "binaryChanged", "requiresRetrust"];

export type VersionChange = "no_history" | "same" | "upgraded" | "downgraded" | "unknown";
export type Compatibility = "previously_succeeded" | "unverified" | "unknown";

export interface VersionStatus {
  readonly lastSuccessfulVersion: string | null;
  readonly currentVersion: string | null;
  readonly change: VersionChange;
  readonly compatibility: Compatibility;
  readonly binaryChanged: boolean | null;
  readonly requiresRetrust: boolean;
}

// A binding exists for a known runtime with exactly one option carrying a
// status; `status` is null when that status is invalid.
export interface RuntimeBinding {
  readonly runtimeId: string;
  readonly status: VersionStatus | null;
}

function compareVersions(a: string, b: string): number {
  const left = a.split(".").map(Number);
  const right = b.split(".").map(Number);
  for (let i = 0; i < 3; i += 1) if (left[i] !== right[i]) return left[i]! < right[i]! ? -1 : 1;
  return 0;
}

const isVersionOrNull = (value: unknown): value is string | null => value === null || (typeof value === "string" && VERSION.test(value));

export function readVersionStatus(value: unknown): VersionStatus | null {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  const s = value as Record<string, unknown>;
  const keys = Object.keys(s);
  if (keys.length !== KEYS.length || !KEYS.every((key) => keys.includes(key)) || s.schemaVersion !== 1) return null;
  const { lastSuccessfulVersion: last, currentVersion: current, change, compatibility, binaryChanged, requiresRetrust } = s;
  if (!isVersionOrNull(last) || !isVersionOrNull(current)) return null;
  if (!["no_history", "same", "upgraded", "downgraded", "unknown"].includes(change as string)) return null;
  if (!["previously_succeeded", "unverified", "unknown"].includes(compatibility as string)) return null;
  if (!(binaryChanged === null || typeof binaryChanged === "boolean") || typeof requiresRetrust !== "boolean") return null;
  let consistent: boolean;
  if (change === "no_history") consistent = last === null && current !== null && binaryChanged === null && compatibility === "unverified";
  else if (change === "unknown") consistent = (last === null || current === null) && compatibility === "unknown";
  else {
    const expected = change === "same" ? 0 : change === "upgraded" ? 1 : -1;
    consistent = last !== null && current !== null && compareVersions(current, last) === expected && compatibility !== "unknown";
  }
  if (compatibility === "previously_succeeded" && !(change === "same" && binaryChanged === false && requiresRetrust === false)) {
    consistent = false;
  }
  if (!consistent) return null;
  return {
    lastSuccessfulVersion: last,
    currentVersion: current,
    change: change as VersionChange,
    compatibility: compatibility as Compatibility,
    binaryChanged,
    requiresRetrust,
  };
}

export function runtimeBinding(runtimes: unknown, runtimeId: string | null | undefined): RuntimeBinding | null {
  if (!runtimeId || !KNOWN_RUNTIMES.includes(runtimeId)) return null;
  const options = (runtimes as { options?: unknown } | null | undefined)?.options;
  if (!Array.isArray(options) || options.length > MAX_OPTIONS) return null;
  const matching = options.filter((option) => (option as { runtimeId?: unknown })?.runtimeId === runtimeId);
  if (matching.length !== 1) return null;
  const option = matching[0] as Record<string, unknown>;
  if (!("versionStatus" in option)) return null;
  const status = readVersionStatus(option.versionStatus);
  // A claim of earlier success for a runtime that is not registered is not believed.
  const believed = status && status.compatibility === "previously_succeeded" && option.registered !== true ? null : status;
  return { runtimeId, status: believed };
}
