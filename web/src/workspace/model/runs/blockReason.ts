// What a conversation's block reason says about the runtime that failed.

import { isFailureKind, isKnownRuntime, type FailureKind } from "./fieldChecks";
import { FAILURE_MARKER, readRuntimeFailure, type RuntimeFailureRecord } from "./runtimeFailure";

export type BlockReasonKind = FailureKind | "runtime_unavailable" | "command_failed";

export interface BlockReasonReading {
  readonly kind: BlockReasonKind;
  readonly runtimeId: string;
  readonly diagnostic?: RuntimeFailureRecord;
}

const FAILED_PATTERN = /^(pi|codex|claude|opencode|gemini|kimi|copilot|cursor|grok|registered) Runtime failed \(([a-z0-9_]+)\)/i;

const UNTRUSTED_PROJECT = ["not inside a trusted directory", "--skip-git-repo-check was not specified", "not a git repository"];
const AUTH_CODES = ["runtime_auth_required", "authentication_required", "auth_required", "not_logged_in", "unauthorized"];
const AUTH_TEXT = /\b401\b|\bunauthorized\b|not logged in|authentication (?:required|failed)/i;
const UNAVAILABLE_CODES = ["command_not_found", "not_installed", "not_registered"];

function kindOf(text: string, code: string | null): BlockReasonKind | null {
  const lower = text.toLowerCase();
  if (code === "project_not_trusted" || UNTRUSTED_PROJECT.some((phrase) => lower.includes(phrase))) {
    return "project_not_trusted";
  }
  if ((code !== null && AUTH_CODES.includes(code)) || AUTH_TEXT.test(text)) return "runtime_auth_required";
  if (code === null) return null;
  if (UNAVAILABLE_CODES.includes(code)) return "runtime_unavailable";
  if (code === "spawn_failed") return "spawn_failed";
  if (code === "timeout" || code === "timed_out") return "timeout";
  return "command_failed";
}

export function readBlockReason(
  text: string | null | undefined,
  runtimeId?: string | null,
  nowMs: number = Date.now(),
): BlockReasonReading | null {
  const reason = (text ?? "").trim();
  const given = runtimeId ?? null;
  if (reason.includes(FAILURE_MARKER)) {
    const record = readRuntimeFailure(reason, given, nowMs);
    if (record) return { kind: record.kind, runtimeId: record.runtime, diagnostic: record };
    return isKnownRuntime(given) ? { kind: "runtime_failed", runtimeId: given } : null;
  }
  if (isKnownRuntime(given) && isFailureKind(reason)) return { kind: reason, runtimeId: given };

  const match = FAILED_PATTERN.exec(reason);
  const named = match?.[1]?.toLowerCase();
  const runtime = named && named !== "registered" ? named : given;
  if (!isKnownRuntime(runtime)) return null;
  const kind = kindOf(reason, match ? match[2]!.toLowerCase() : null);
  return kind ? { kind, runtimeId: runtime } : null;
}
