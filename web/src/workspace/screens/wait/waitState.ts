// What the user is waiting for and whether it looks stuck, derived afresh from
// the wait entry, the conversation and the latest stage report at every
// redraw. Nothing is remembered between derivations.

import type { Conversation } from "../../core/conversation";
import type { MessageTiming } from "../../model/runs/messageTiming";
import { pairStages, type PairedStage } from "../../model/runs/pairedStages";
import { timingSpan } from "../../model/runs/runBreakdown";
import type { StageReport } from "../../model/runs/stageReport";
import type { WaitEntry } from "../../model/runs/waitClock";

export type WaitPhase =
  | "idle" | "preparing" | "question" | "approval" | "unknown" | "queued" | "failed" | "cancelled"
  | "completed" | "finalizing" | "tool" | "output" | "spawn" | "recovering" | "thinking";

export type WaitHint = "unknown" | "no_first" | "silent" | "long_history" | "spawn_slow";

export interface WaitInputs {
  readonly entry: WaitEntry | null;
  readonly now: number;
  readonly preview: boolean;
  readonly sending: boolean;
  readonly pendingUnknown: boolean;
  readonly conversation: Conversation;
  readonly approvalCount: number;
  readonly report: StageReport | null;
  readonly timing: MessageTiming | null | undefined;
}

export interface WaitState {
  readonly phase: WaitPhase;
  readonly waiting: boolean;
  readonly visible: boolean;
  readonly elapsedMs: number | null;
  readonly showSeconds: boolean;
  readonly hint: WaitHint | null;
  readonly activity: PairedStage | null;
  readonly toolCount: number;
  readonly highEffort: boolean;
  readonly nextWakeMs: number | null;
  readonly outputStarted: boolean;
}

export const VISIBLE_AFTER_MS = 400;
export const SECONDS_AFTER_MS = 2_000;
const NO_FIRST_MS = 60_000;
const SILENT_MS = 20_000;
const LONG_DISPATCH_MS = 8_000;
const SPAWN_SLOW_MS = 1_500;
const LONG_HISTORY_ENTRIES = 40;
const LONG_CONTEXT_TOKENS = 16_384;

const ACTIVE_STATES = ["running", "draining", "awaiting_user"];
const FAILED_STATES = ["error", "blocked", "needs_recovery"];
const RESTING_PHASES: readonly WaitPhase[] = ["idle", "completed", "failed", "cancelled"];
const QUIET_PHASES: readonly WaitPhase[] = ["question", "approval", "queued", "finalizing"];
const HIGH_EFFORTS: readonly (string | null)[] = ["high", "xhigh", "max"];

const isSyncQuestion = (interaction: { kind: string; delivery: string }) =>
  interaction.kind === "ask_user_question" && interaction.delivery === "sync";

export function nativeSessionField(conversation: Conversation, field: "status" | "contextTokens"): unknown {
  return (conversation.nativeSession as Record<string, unknown> | null | undefined)?.[field];
}

function derivePhase(
  inputs: WaitInputs,
  facts: { question: boolean; approval: boolean; active: boolean; outputStarted: boolean; open: (kind: string) => boolean },
): WaitPhase {
  const { entry, conversation, timing, report } = inputs;
  const state = conversation.state;
  const noRun = !entry || entry.runId === null;
  const hasPoint = (point: "T4" | "T8" | "T9") => typeof timing?.points[point] === "number";
  if (entry && entry.runId !== null && entry.runId !== conversation.runId && entry.completedElapsedMs === null) return "preparing";
  if (facts.question) return "question";
  if (facts.approval) return "approval";
  if (inputs.pendingUnknown && noRun) return "unknown";
  if (inputs.sending && noRun) return "preparing";
  if (facts.open("queued") || state === "queued") return "queued";
  if (FAILED_STATES.includes(state) || (report?.errorKind ?? null) !== null) return "failed";
  if (state === "cancelled") return "cancelled";
  if (!facts.active && hasPoint("T9")) return "completed";
  if (hasPoint("T8") && facts.active) return "finalizing";
  if (facts.open("tool_call")) return "tool";
  if (inputs.preview) return "output";
  if (facts.open("spawn")) return "spawn";
  if (facts.open("cold_start")) return "recovering";
  if (facts.active && (hasPoint("T4") || facts.open("model_roundtrip") || facts.outputStarted)) return "thinking";
  return facts.active ? "preparing" : "idle";
}

export function deriveWaitState(inputs: WaitInputs): WaitState {
  const { entry, now, conversation, report, timing } = inputs;
  const stages = report ? pairStages(report) : [];
  const openStages = stages.filter((stage) => !stage.ended);
  const open = (kind: string) => openStages.some((stage) => stage.kind === kind);
  const interactions = conversation.pendingInteractions ?? [];

  const elapsed = entry ? (entry.completedElapsedMs ?? Math.max(0, now - entry.startedAtMs)) : null;
  const question = Boolean(conversation.pendingQuestion) || interactions.some(isSyncQuestion);
  const approval = inputs.approvalCount > 0 || interactions.some((interaction) => interaction.kind !== "ask_user_question");
  const active = ACTIVE_STATES.includes(conversation.state) || inputs.sending || question || approval || inputs.pendingUnknown;
  const outputStarted =
    inputs.preview ||
    typeof timing?.points.T5 === "number" ||
    Boolean(report?.events.some((event) => event.kind === "first_token" || event.kind === "first_output"));

  const phase = derivePhase(inputs, { question, approval, active, outputStarted, open });
  const waiting = !RESTING_PHASES.includes(phase);
  const elapsedMs = phase === "finalizing" ? (entry?.repliedElapsedMs ?? elapsed) : elapsed;

  const dispatchAge = elapsed !== null && entry?.dispatchElapsedMs != null ? Math.max(0, elapsed - entry.dispatchElapsedMs) : null;
  const silence = entry ? Math.max(0, now - entry.lastEventAtMs) : 0;
  const contextTokens = report?.contextTokens ?? nativeSessionField(conversation, "contextTokens");
  const longHistory =
    (report?.historyStart ?? conversation.history.length) >= LONG_HISTORY_ENTRIES ||
    (typeof contextTokens === "number" && contextTokens >= LONG_CONTEXT_TOKENS);
  const startSpan = timingSpan(timing, "T0", "T2") ?? 0;
  const spawnOffset = openStages.find((stage) => stage.kind === "spawn")?.offsetMs ?? 0;

  let hint: WaitHint | null = null;
  if (phase === "unknown") hint = "unknown";
  else if (waiting && !QUIET_PHASES.includes(phase)) {
    if (!outputStarted && (dispatchAge ?? elapsed ?? 0) >= NO_FIRST_MS) hint = "no_first";
    else if (silence >= SILENT_MS) hint = "silent";
    else if (!outputStarted && dispatchAge !== null && dispatchAge >= LONG_DISPATCH_MS && longHistory) hint = "long_history";
    else if (phase === "spawn" && elapsed !== null && elapsed - startSpan - spawnOffset > SPAWN_SLOW_MS) hint = "spawn_slow";
  }

  const toolCalls = stages.filter((stage) => stage.kind === "tool_call");
  const activity = toolCalls.filter((stage) => !stage.ended).at(-1) ?? toolCalls.at(-1) ?? null;

  let nextWakeMs: number | null = null;
  if (elapsed !== null && waiting && entry && entry.completedElapsedMs === null) {
    const candidates = [VISIBLE_AFTER_MS - elapsed, SECONDS_AFTER_MS - elapsed, SILENT_MS - silence];
    if (phase === "spawn") candidates.push(SPAWN_SLOW_MS + 1 + startSpan + spawnOffset - elapsed);
    if (!outputStarted && dispatchAge !== null) candidates.push(LONG_DISPATCH_MS - dispatchAge, NO_FIRST_MS - dispatchAge);
    if (!outputStarted && dispatchAge === null) candidates.push(NO_FIRST_MS - elapsed);
    const ahead = candidates.filter((candidate) => candidate > 0);
    nextWakeMs = ahead.length > 0 ? Math.max(1, Math.min(...ahead)) : null;
  }

  return {
    phase,
    waiting,
    visible: waiting && (elapsed === null || elapsed >= VISIBLE_AFTER_MS),
    elapsedMs,
    showSeconds: elapsedMs !== null && elapsedMs >= SECONDS_AFTER_MS,
    hint,
    activity,
    toolCount: toolCalls.length,
    highEffort: HIGH_EFFORTS.includes(report?.runtime.effort ?? null),
    nextWakeMs,
    outputStarted,
  };
}
