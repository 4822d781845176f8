// The conversation's history entries as the transcript reads them. The Core's
// entries are checked for their role only, so every further field is read
// defensively here.

import { isObject } from "../../../lib/json";
import type { HistoryEntry } from "../../core/conversation";

export interface ToolResult {
  readonly name: string;
  readonly content: string;
  readonly isError: boolean;
}

export function toolsOf(entry: HistoryEntry | undefined): readonly string[] {
  const tools = entry?.role === "assistant" ? (entry as { tools?: unknown }).tools : undefined;
  return Array.isArray(tools) ? tools.filter((tool): tool is string => typeof tool === "string") : [];
}

export function resultsOf(entry: HistoryEntry | undefined): readonly ToolResult[] {
  const results = entry?.role === "tool" ? (entry as { results?: unknown }).results : undefined;
  if (!Array.isArray(results)) return [];
  return results.filter(
    (result): result is ToolResult =>
      isObject(result) && typeof result.name === "string" && typeof result.content === "string" && typeof result.isError === "boolean",
  );
}

export function createdAtMs(entry: HistoryEntry): number | null {
  const value = (entry as { createdAt?: unknown }).createdAt;
  if (typeof value !== "string") return null;
  const ms = Date.parse(value);
  return Number.isFinite(ms) ? ms : null;
}

export const hasCreatedAt = (entry: HistoryEntry) => (entry as { createdAt?: unknown }).createdAt !== undefined;

export const entryText = (entry: HistoryEntry): string =>
  entry.role === "user" ? entry.content : entry.role === "assistant" ? entry.text : "";
