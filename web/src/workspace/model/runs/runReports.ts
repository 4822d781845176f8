// Choosing which stage reports belong to a conversation and which one the
// wait display follows.

import type { Conversation, HistoryEntry } from "../../core/conversation";
import { validStageReport, type StageReport } from "./stageReport";

export const MAX_REPORTS_PER_CONVERSATION = 16;

export interface ReportScope {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly agentId: string;
  readonly sessionId: string | null | undefined;
  readonly history: readonly HistoryEntry[];
}

export function conversationReports(list: unknown, scope: ReportScope): StageReport[] {
  // An overfull list means the Core is not keeping its own limits; trust none of it.
  if (!Array.isArray(list) || list.length > MAX_REPORTS_PER_CONVERSATION) return [];
  const kept: StageReport[] = [];
  const attempts = new Set<string>();
  for (const entry of list) {
    const report = validStageReport(entry);
    if (!report || attempts.has(report.attemptId)) continue;
    const belongs =
      report.workspaceId === scope.workspaceId &&
      report.resourceGeneration === scope.resourceGeneration &&
      report.agentId === scope.agentId &&
      report.sessionId === scope.sessionId &&
      scope.history[report.historyStart]?.role === "user";
    if (!belongs) continue;
    attempts.add(report.attemptId);
    kept.push(report);
  }
  // Array sort is stable, so equal starts keep the list's order.
  return kept.sort((a, b) => a.historyStart - b.historyStart);
}

export interface RunFollower {
  readonly runId: string | null;
  readonly attemptId: string | null;
}

export function latestReport(
  conversation: Conversation,
  reports: readonly StageReport[],
  entry: RunFollower | null | undefined,
): StageReport | null {
  if (entry && entry.runId === null) return null;
  const runId = entry ? entry.runId : conversation.runId;
  if (!runId) return null;
  const matching = reports.filter(
    (report) =>
      report.runId === runId &&
      report.sessionId === conversation.sessionId &&
      (!entry?.attemptId || report.attemptId === entry.attemptId),
  );
  return matching[matching.length - 1] ?? null;
}
