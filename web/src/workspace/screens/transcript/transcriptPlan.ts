// The transcript as an ordered list of rows: messages, the tool work between
// them, context summaries, and the timing of each turn where it ended. Built
// here without React so every ordering rule can be checked in a table.

import type { Conversation, HistoryEntry } from "../../core/conversation";
import type { JsonObject } from "../../../lib/json";
import type { StageReport } from "../../model/runs/stageReport";
import { parseAgentCreateSettle, type AgentCreateSettle } from "./agentCreateSettle";
import { createdAtMs, entryText, hasCreatedAt, resultsOf, toolsOf, type ToolResult } from "./transcriptEntries";

export interface ExecutionItem {
  readonly kind: "execution";
  // The assistant entry that opened it, relative to the shown history.
  readonly index: number;
  readonly count: number;
  readonly results: readonly { readonly key: string; readonly result: ToolResult }[];
}

export interface MessageItem {
  readonly kind: "message";
  readonly entry: HistoryEntry;
  readonly index: number;
}

export type TranscriptItem = MessageItem | ExecutionItem;

export type TranscriptRow =
  | { readonly kind: "message"; readonly key: string; readonly entry: HistoryEntry; readonly index: number; readonly continued: boolean; readonly reports: readonly StageReport[] }
  | {
      readonly kind: "execution";
      readonly key: string;
      readonly item: ExecutionItem;
      readonly settles: readonly AgentCreateSettle[];
      // Whether the collapsible list of results shows at all.
      readonly showBlock: boolean;
    }
  | { readonly kind: "compaction"; readonly key: string; readonly compaction: JsonObject }
  | { readonly kind: "orphanChip"; readonly key: string; readonly report: StageReport }
  | { readonly kind: "stageDetails"; readonly key: string; readonly report: StageReport };

export interface PlanInput {
  readonly history: readonly HistoryEntry[];
  readonly isHidden: (content: string) => boolean;
  readonly detailed?: boolean;
  readonly historyOffset?: number;
  readonly conversation?: Pick<Conversation, "runId" | "state"> | null;
  readonly contextCompactions?: readonly JsonObject[];
  readonly stages?: readonly StageReport[];
  readonly alwaysShowTimingDiagnostics?: boolean;
  // The attempt whose full diagnostics the user asked for.
  readonly expandedAttemptId?: string | null;
}

const CONTINUATION_WINDOW_MS = 300_000;

const isShownEntry = (entry: HistoryEntry, isHidden: PlanInput["isHidden"]) => !(entry.role === "user" && isHidden(entry.content));

export function transcriptItems(history: readonly HistoryEntry[], isHidden: PlanInput["isHidden"]): TranscriptItem[] {
  const items: TranscriptItem[] = [];
  let open: { index: number; count: number; results: { key: string; result: ToolResult }[] } | null = null;
  history.forEach((entry, index) => {
    if (entry.role === "tool" || !isShownEntry(entry, isHidden)) return;
    if (entry.role === "user" || entryText(entry).trim() !== "") {
      open = null;
      items.push({ kind: "message", entry, index });
    }
    const tools = toolsOf(entry);
    if (tools.length === 0) return;
    if (!open) {
      open = { index, count: 0, results: [] };
      items.push(open as unknown as ExecutionItem);
    }
    open.count += tools.length;
    const next = history[index + 1];
    resultsOf(next).forEach((result, at) => open!.results.push({ key: `${index + 1}:${at}`, result }));
  });
  return items.map((item) => (item.kind === "message" ? item : { ...item, kind: "execution" as const }));
}

export function continues(earlier: HistoryEntry | null, later: HistoryEntry): boolean {
  if (!earlier || earlier.role !== later.role || earlier.role === "tool") return false;
  const from = createdAtMs(earlier);
  const to = createdAtMs(later);
  if (from !== null && to !== null) return to - from >= 0 && to - from <= CONTINUATION_WINDOW_MS;
  return !hasCreatedAt(earlier) && !hasCreatedAt(later);
}

interface TurnReport {
  readonly report: StageReport;
  readonly attachedTo: number | null;
  // Still running: the wait line tells its progress, so it has no chip yet.
  readonly live: boolean;
}

// Which turn each report belongs to, and the answer it is shown under.
function groupTurns(input: PlanInput): Map<number, TurnReport[]> {
  const { history, stages = [], historyOffset = 0, conversation } = input;
  const turns = new Map<number, TurnReport[]>();
  const running = conversation?.state === "running" || conversation?.state === "draining";
  for (const report of stages) {
    const start = report.historyStart - historyOffset;
    if (history[start]?.role !== "user") continue;
    let end = start + 1;
    while (end < history.length && history[end]!.role !== "user") end += 1;
    const live = report.state === "running" || (conversation?.runId === report.runId && running);
    let attachedTo: number | null = null;
    if (!live) {
      for (let index = end - 1; index > start; index -= 1) {
        const entry = history[index]!;
        if (entry.role === "assistant" && entry.text.trim() !== "") {
          attachedTo = index;
          break;
        }
      }
    }
    const list = turns.get(end) ?? [];
    list.push({ report, attachedTo, live });
    turns.set(end, list);
  }
  return turns;
}

export function transcriptPlan(input: PlanInput): TranscriptRow[] {
  const { history, isHidden, detailed = false, historyOffset = 0, contextCompactions = [] } = input;
  const turns = groupTurns(input);
  const attached = new Map<number, StageReport[]>();
  for (const list of turns.values()) {
    for (const { report, attachedTo } of list) {
      if (attachedTo !== null) attached.set(attachedTo, [...(attached.get(attachedTo) ?? []), report]);
    }
  }

  const rows: TranscriptRow[] = [];
  const shownSummaries = new Set<number>();
  const endedTurns = new Set<number>();
  let previous: HistoryEntry | null = null;

  const summariesUpTo = (absolute: number) =>
    contextCompactions.forEach((compaction, at) => {
      const start = compaction.historyStart as number;
      if (shownSummaries.has(at) || start < historyOffset || start > absolute) return;
      shownSummaries.add(at);
      rows.push({ kind: "compaction", key: `compaction:${String(compaction.id)}`, compaction });
    });

  // Turn ends are flushed in order; one that ends on a hidden user entry
  // still shows before the next shown item.
  const turnEndsUpTo = (end: number) => {
    for (const [turnEnd, list] of [...turns.entries()].sort((a, b) => a[0] - b[0])) {
      if (turnEnd > end || endedTurns.has(turnEnd)) continue;
      endedTurns.add(turnEnd);
      for (const { report, attachedTo, live } of list) {
        if (attachedTo === null && !live) rows.push({ kind: "orphanChip", key: `chip:${report.attemptId}`, report });
        const requested = input.expandedAttemptId === report.attemptId;
        if (input.alwaysShowTimingDiagnostics || requested || report.errorKind !== null) {
          rows.push({ kind: "stageDetails", key: `stages:${report.attemptId}`, report });
        }
      }
    }
  };

  for (const item of transcriptItems(history, isHidden)) {
    summariesUpTo(historyOffset + item.index);
    if (item.kind === "message") {
      if (item.entry.role === "user") turnEndsUpTo(item.index);
      const continued = continues(previous, item.entry);
      previous = item.entry;
      rows.push({ kind: "message", key: `message:${item.index}`, entry: item.entry, index: item.index, continued, reports: attached.get(item.index) ?? [] });
      continue;
    }
    const settles = item.results
      .filter(({ result }) => result.name === "agent_create" && !result.isError)
      .map(({ result }) => parseAgentCreateSettle(result.content))
      .filter((settle) => settle !== null);
    const showBlock = detailed || item.results.some(({ result }) => result.isError);
    if (showBlock || settles.length > 0) previous = null;
    rows.push({ kind: "execution", key: `execution:${item.index}`, item, settles, showBlock });
  }
  turnEndsUpTo(Number.POSITIVE_INFINITY);
  summariesUpTo(Number.POSITIVE_INFINITY);
  // Summaries that start before the shown history still follow at the end.
  contextCompactions.forEach((compaction, at) => {
    if (!shownSummaries.has(at)) rows.push({ kind: "compaction", key: `compaction:${String(compaction.id)}`, compaction });
  });
  return rows;
}
