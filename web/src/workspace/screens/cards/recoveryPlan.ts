// What the recovery card says and offers for a stopped task, decided from
// the conversation's records alone. The card draws the plan in order.

import type { Translate } from "../../../i18n/translator";
import type { Conversation } from "../../core/conversation";
import { readBlockReason, type BlockReasonReading } from "../../model/runs/blockReason";
import { connectionFailureReason, effectiveState } from "../../model/runs/conversationReadings";
import { FAILURE_MARKER, type RuntimeFailureRecord } from "../../model/runs/runtimeFailure";

export type RecoveryAction =
  | "retry"
  | "continue"
  | "cooldownRetry"
  | "repair"
  | "codexLogin"
  | "runtimeLogin"
  | "confirmUpdate"
  | "rescan"
  | "install"
  | "runtimeSettings"
  | "retryRestore"
  | "newSession"
  | "dismiss";

export type RecoveryItem =
  | { readonly type: "text"; readonly text: string; readonly alert?: boolean }
  | { readonly type: "details" }
  | { readonly type: "version" };

export interface RecoveryPlan {
  readonly title: string;
  readonly items: readonly RecoveryItem[];
  readonly actions: readonly RecoveryAction[];
  readonly diagnostic: RuntimeFailureRecord | null;
  // The runtime whose version note is shown, when one is.
  readonly versionRuntime: string | null;
  // Continue-like actions wait for this; the card adds its own disabled inputs.
  readonly continueBlocked: boolean;
  readonly running: boolean;
}

export interface RecoveryInputs {
  readonly conversation: Conversation;
  readonly runtimeId: string | null;
  readonly loginSource: string | null;
  readonly runtimeUpdate: { readonly label: string; readonly version: string } | null;
  readonly canNewSession: boolean;
  readonly nowMs: number;
}

export const LOGIN_COMMANDS: Readonly<Record<string, string>> = {
  codex: "codex login",
  claude: "claude",
  gemini: "gemini",
  kimi: "kimi login",
  opencode: "opencode auth login",
};

const REUSED_HOST_ACCOUNT = ["kimi", "copilot", "cursor", "grok"];
const NAMED_RUNTIME = /^(tavo|pi|opencode|codex|claude|agy|copilot|cursor|grok) Runtime failed/i;
const RESTORE_FAILED = "codex_resume_failed_history_preserved";

type Conv = Conversation & { readonly taskState?: unknown; readonly nativeSession?: { readonly status?: unknown } | null };

const text = (value: string, alert = false): RecoveryItem => ({ type: "text", text: value, ...(alert ? { alert } : {}) });

function nativePlan(input: RecoveryInputs, t: Translate, reading: BlockReasonReading | null, running: boolean): RecoveryPlan {
  const conversation = input.conversation as Conv;
  const contextFull = conversation.nativeSession?.status === "new_session_required";
  const restoreFailed = (conversation.blockReason ?? "").includes(RESTORE_FAILED);
  const diagnostic = restoreFailed ? (reading?.diagnostic ?? null) : null;
  const allowed = conversation.resumeAdmission?.allowed !== false;
  const items: RecoveryItem[] = [text(t(contextFull ? "ws.native.limitBody" : "ws.native.recoveryBody"))];
  const timedOut = diagnostic?.runtime === "codex" && diagnostic.kind === "timeout" && diagnostic.rpcMethod === "thread/resume";
  if (diagnostic) {
    items.push(
      timedOut
        ? text(t("ws.native.restoreTimeout", { seconds: (diagnostic.rpcTimeoutMs ?? 0) / 1000 }), true)
        : text(t(`ws.resume.runtime.${diagnostic.kind}.body`), true),
    );
    items.push({ type: "details" });
  }
  if (!allowed) {
    const reason = connectionFailureReason(conversation);
    items.push(text(t(reason ? `ws.resume.${reason}` : "ws.resume.budget")));
  }
  items.push(text(t("ws.native.newHint")));
  const actions: RecoveryAction[] = timedOut ? ["retryRestore"] : [];
  if (input.canNewSession) actions.push("newSession");
  else items.push(text(t("ws.native.updateRequired")));
  return {
    title: t(contextFull ? "ws.native.limitTitle" : "ws.native.recoveryTitle"),
    items,
    actions,
    diagnostic,
    versionRuntime: null,
    continueBlocked: !allowed,
    running,
  };
}

export function recoveryPlan(input: RecoveryInputs, t: Translate): RecoveryPlan {
  const conversation = input.conversation as Conv;
  const running = conversation.state === "running" || conversation.state === "draining";
  const allowed = conversation.resumeAdmission?.allowed !== false;
  const status = conversation.nativeSession?.status;
  const blockReason = conversation.blockReason ?? "";
  const connection = connectionFailureReason(conversation);
  const reading = connection ? null : readBlockReason(blockReason, input.runtimeId, input.nowMs);
  if (status === "new_session_required" || status === "recovery_needed" || blockReason.includes(RESTORE_FAILED)) {
    return nativePlan(input, t, readBlockReason(blockReason, input.runtimeId, input.nowMs), running);
  }

  const failed = [conversation.state, conversation.taskState].some((state) => state === "error" || state === "failed");
  const raw = blockReason.trim() !== "" && !blockReason.includes(FAILURE_MARKER) ? blockReason.trim() : null;
  const diagnostic = reading?.diagnostic ?? null;
  const kind = reading?.kind ?? null;
  const auth = kind === "runtime_auth_required" || kind === "runtime_auth_rejected";
  const unavailable = kind === "runtime_unavailable" || kind === "not_installed";
  const builtIn = (diagnostic?.runtime ?? input.runtimeId) === "pi";
  const reused = REUSED_HOST_ACCOUNT.includes(reading?.runtimeId ?? input.runtimeId ?? "");
  const loginSource = diagnostic?.loginSource ?? input.loginSource;
  const update = unavailable && input.runtimeUpdate ? input.runtimeUpdate : null;

  let title: string;
  if (update) title = t("ws.rf.recoveryUpdatedTitle", { engine: update.label });
  else if (connection) title = t("ws.resume.repairTitle");
  else if (reading) title = t(`ws.resume.runtime.${reading.kind}.title`);
  else if (effectiveState(conversation) === "cancelled") title = t("ws.resume.cancelled");
  else title = t("ws.resume.title");

  const items: RecoveryItem[] = running ? [text(t("ws.resume.finishing"))] : [];
  const plan = (actions: RecoveryAction[], versionRuntime: string | null = null): RecoveryPlan => ({
    title,
    items,
    actions,
    diagnostic,
    versionRuntime,
    continueBlocked: !allowed,
    running,
  });

  if (connection) {
    items.push(text(t(`ws.resume.${connection}`), failed), text(t("ws.resume.repairBody")));
    return plan(["repair", "dismiss"]);
  }

  if (reading) {
    if (builtIn && auth) items.push(text(t("ws.runtimeDiagnostic.piConnectionAuth"), true));
    else if (reused && auth) items.push(text(t("ws.runtimeExpansion.loginReuseFailed"), true));
    else items.push(text(t(`ws.resume.runtime.${reading.kind}.body`), true));
  } else if (raw !== null) items.push(text(raw, true));
  else if (failed) items.push(text(t("ws.resume.failureUnknown"), true));

  items.push(text(t(reading ? "ws.resume.runtime.body" : "ws.resume.body")));
  if (update) items.push(text(t("ws.rf.recoveryUpdatedBody", { version: update.version })));
  if (reading) items.push(text(t(update ? "ws.rf.noAutoSwitch" : "ws.resume.runtime.explicit")));
  if (diagnostic?.homeMatchesAccount === false && !builtIn) items.push(text(t("ws.runtimeDiagnostic.homeMismatch")));
  if (diagnostic && auth) {
    if (builtIn) items.push(text(t("ws.runtimeDiagnostic.piConnection")));
    else if (!reused) {
      if (loginSource === "host") items.push(text(t("ws.runtimeDiagnostic.hostLogin", { command: LOGIN_COMMANDS[diagnostic.runtime] ?? "" })));
      else if (loginSource === "isolated") items.push(text(t("ws.runtimeDiagnostic.privateLogin")));
      else items.push(text(t("ws.runtimeDiagnostic.unknownLogin")));
    }
  }
  if (diagnostic) items.push({ type: "details" });

  const named = raw !== null ? (NAMED_RUNTIME.exec(raw)?.[1]?.toLowerCase() ?? null) : null;
  const differs = (reading !== null && reading.runtimeId !== input.runtimeId) || (named !== null && named !== input.runtimeId);
  const versionRuntime = (reading !== null || failed || named !== null) && !differs ? input.runtimeId : null;
  if (versionRuntime) items.push({ type: "version" });
  if (!allowed) items.push(text(t("ws.resume.budget")));

  const actions: RecoveryAction[] = [diagnostic ? "cooldownRetry" : reading ? "retry" : "continue"];
  if (builtIn && auth) actions.push("repair");
  else if (auth && !reused && loginSource !== "host" && (!diagnostic || loginSource === "isolated")) {
    actions.push(reading?.runtimeId === "codex" ? "codexLogin" : "runtimeLogin");
  }
  if (update) actions.push("confirmUpdate");
  if (unavailable) actions.push("rescan", "install");
  if (diagnostic && !unavailable) actions.push("runtimeSettings");
  actions.push("dismiss");
  return plan(actions, versionRuntime);
}
