// What the wait line and the failure panel offer: stopping, checking, and the
// repairs that fit each kind of run failure.

import type { Conversation } from "../../core/conversation";
import { readBlockReason } from "../../model/runs/blockReason";
import type { StageReport } from "../../model/runs/stageReport";
import type { WaitEntry } from "../../model/runs/waitClock";
import { nativeSessionField, type WaitPhase } from "./waitState";

export type WaitAction =
  | "verify" | "runtime-settings" | "new-session" | "login" | "proxy-settings" | "retry" | "model-settings" | "stop";

export const SETTINGS_ACTIONS: readonly WaitAction[] = ["login", "runtime-settings", "proxy-settings", "model-settings"];

const isRunning = (conversation: Conversation) => conversation.state === "running" || conversation.state === "draining";

export function canStop(enabled: boolean, conversation: Conversation, entry: WaitEntry | null): boolean {
  return enabled && conversation.state === "running" && (!entry || entry.runId === conversation.runId);
}

export function retryAllowed(conversation: Conversation, pendingUnknown: boolean, runtimeBlocked: boolean): boolean {
  return !isRunning(conversation) && !pendingUnknown && !runtimeBlocked && conversation.resumeAdmission?.allowed === true;
}

export function failureActions(phase: WaitPhase, errorKind: string | null, retry: boolean): WaitAction[] {
  if (phase === "unknown") return ["verify", "runtime-settings"];
  switch (errorKind) {
    case "runtime_auth_required":
    case "runtime_auth_rejected":
      return ["login"];
    case "version_incompatible":
    case "not_installed":
    case "spawn_failed":
      return ["runtime-settings"];
    case "runtime_network":
    case "runtime_proxy":
      return retry ? ["proxy-settings", "retry"] : ["proxy-settings"];
    case "runtime_rate_limit":
    case "runtime_quota":
    case "invalid_model":
      return retry ? ["retry", "model-settings"] : ["model-settings"];
    case "timeout":
      return retry ? ["retry"] : ["runtime-settings"];
    default:
      return ["runtime-settings"];
  }
}

const LEFT_TO_RECOVERY = ["recovery_needed", "new_session_required"];

// The failure panel takes a failed run unless the recovery card owns it.
export function showsFailure(conversation: Conversation, report: StageReport | null): boolean {
  const status = nativeSessionField(conversation, "status");
  return (
    (report?.errorKind ?? null) !== null &&
    ["error", "blocked", "needs_recovery"].includes(conversation.state) &&
    !LEFT_TO_RECOVERY.includes(status as string)
  );
}

export function cooldownRemainingMs(conversation: Conversation, runtimeId: string | null | undefined, nowMs: number): number {
  const retryAt = readBlockReason(conversation.blockReason, runtimeId, nowMs)?.diagnostic?.retryAtMs ?? 0;
  return Math.max(0, retryAt - nowMs);
}

const TOOL_KINDS: Readonly<Record<string, string>> = {
  read_file: "read", workspace_read: "read",
  write_file: "write", workspace_write: "write",
  edit_file: "edit",
  ls: "list",
  grep: "search", glob: "search", web_search: "search",
  agent_list: "lookup", task_intake: "lookup", workspace_verify: "lookup",
  agent_create: "create",
  ask_user: "ask", ask_user_question: "ask",
};

export function toolKind(name: string | null | undefined): string {
  return (name && Object.hasOwn(TOOL_KINDS, name) ? TOOL_KINDS[name] : undefined) ?? "generic";
}
