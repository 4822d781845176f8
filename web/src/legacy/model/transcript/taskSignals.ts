// What the task section reads out of the engine's evidence: an expired
// sign-in, known platform hints and why the engine stopped the work.

import type { TaskDependency, TaskState } from "./taskState";

const EXPIRY = [
  /\bauth(?:entication)?[ _-]?expired\b/i,
  /\bsession[ _-]?expired\b/i,
  /\b(?:jwt|access[ _-]?token|refresh[ _-]?token|credential|credentials?)\b[^\n]{0,100}\b(?:expired|invalid|revoked|no longer (?:valid|works?))\b/i,
  /\b(?:expired|invalid|revoked)\b[^\n]{0,100}\b(?:jwt|access[ _-]?token|refresh[ _-]?token|credential|credentials?)\b/i,
  /(?:登录状态|登录凭证|认证凭证|管理员凭证|访问凭证)[^\n]{0,60}(?:过期|失效|无效|被撤销)/,
  /(?:凭证|令牌|认证)[^\n]{0,60}(?:已过期|已失效|无法续期)/,
];

const RENEWAL_FAILED = [
  /\brefresh(?:[ _-]?token)?\b[^\n]{0,100}\b(?:failed|invalid|expired|rejected|no longer (?:valid|works?))\b/i,
  /\b(?:failed|invalid|expired|rejected)\b[^\n]{0,100}\brefresh(?:[ _-]?token)?\b/i,
  /(?:自动续期|自动刷新|刷新凭证|refresh)[^\n]{0,80}(?:失败|失效|被拒绝|无法)/i,
];

export interface AuthenticationExpiry {
  readonly renewalFailed: boolean;
  readonly target: string | null;
}

function signInTarget(capability: string | undefined): string | null {
  const cleaned = (capability ?? "")
    .trim()
    .replace(/[^\p{L}\p{N}._:@/\- ]/gu, " ")
    .replace(/ {2,}/g, " ")
    .slice(0, 80)
    .trim();
  return cleaned === "" ? null : cleaned;
}

export function recognizeAuthenticationExpiry(task: TaskState | null, dependency: TaskDependency | null): AuthenticationExpiry | null {
  if (!dependency || (dependency.kind !== "missing_secret" && dependency.kind !== "missing_authority")) return null;
  const checkpoint = task?.checkpoint;
  const text = [dependency.detail, ...(dependency.evidence ?? []), checkpoint?.blockReason || task?.detail, checkpoint?.nextStep]
    .filter((part): part is string => typeof part === "string" && part !== "")
    .join("\n");
  if (!EXPIRY.some((pattern) => pattern.test(text))) return null;
  return { renewalFailed: RENEWAL_FAILED.some((pattern) => pattern.test(text)), target: signInTarget(dependency.capability) };
}

const KNOWN_HINTS: readonly { readonly key: string; readonly matches: (text: string) => boolean }[] = [
  { key: "taskKnownHintLaunchLoad", matches: (text) => /load failed:?\s*5|input\/output error/i.test(text) },
  { key: "taskKnownHintLaunchVerify", matches: (text) => /launchctl/i.test(text) && /exit(?:\s+code)?\s*[=:]?\s*0/i.test(text) },
  { key: "taskKnownHintOperationNotPermitted", matches: (text) => /operation not permitted/i.test(text) },
  { key: "taskKnownHintPermissionDenied", matches: (text) => /permission denied/i.test(text) },
];

/** Dictionary keys of the hints the dependency's own evidence calls for. */
export function knownTaskHints(dependency: TaskDependency | null): string[] {
  if (!dependency) return [];
  const text = [dependency.detail ?? "", ...(dependency.evidence ?? [])].join("\n");
  return KNOWN_HINTS.filter((hint) => hint.matches(text)).map((hint) => hint.key);
}

export interface StopReason {
  readonly key: string;
  readonly values: Readonly<Record<string, number>>;
}

export function stopReason(progress: TaskState["progress"]): StopReason {
  const rounds = progress?.checkpointStaleRounds ?? 0;
  switch (progress?.trigger) {
    case "repeated_tool_call":
      return { key: "taskProgressStopRepeatedTool", values: {} };
    case "similar_tool_evidence":
      return { key: "taskProgressStopSimilarEvidence", values: {} };
    case "unattended_without_checkpoint":
      return { key: "taskProgressStopNoCheckpoint", values: { rounds } };
    case "unattended_token_budget":
      return { key: "taskProgressStopTokenBudget", values: { rounds, tokens: progress?.tokens?.total ?? 0 } };
    default:
      return { key: "taskProgressStopUnknown", values: {} };
  }
}
