// Records of a conversation's context being compacted: when, by which
// runtime, and the summary that replaced the older history.

import type { Conversation } from "../core/conversation";
import { hasExactKeys, isObject, type JsonObject } from "../../lib/json";
import { inRange, isExactUtcTime, isNullOr, isOneOf } from "./runs/fieldChecks";
import { isSafeText, utf8Length } from "./safeText";

export const MAX_CONTEXT_COMPACTIONS = 32;
const MAX_SUMMARY_BYTES = 12_000;

const UUID_ANY_CASE = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
const LOWER_UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;

const COMPACTION_FIELDS = [
  "id", "agentId", "sessionId", "runId", "at", "runtimeId", "method", "status",
  "historyStart", "beforeTokens", "afterTokens", "summary", "usage",
] as const;
const SUMMARY_LISTS = ["goals", "decisions", "unfinished", "references", "cards"] as const;
const METHOD_RUNTIME: Readonly<Record<string, string>> = { "codex-native": "codex", "pi-native": "pi" };

const isTokenCount = (value: unknown): value is number | null => isNullOr(value, inRange(0, Number.MAX_SAFE_INTEGER));
const matches = (pattern: RegExp) => (value: unknown): value is string => typeof value === "string" && pattern.test(value);

function isSafeTextList(value: unknown, max: number): boolean {
  return Array.isArray(value) && value.length <= max && value.every(isSafeText);
}

function isRecentEntry(value: unknown): boolean {
  return isObject(value) && hasExactKeys(value, ["role", "text"]) && isOneOf(["user", "assistant"], value.role) && isSafeText(value.text);
}

function isSummary(value: unknown): boolean {
  if (!isObject(value) || !hasExactKeys(value, [...SUMMARY_LISTS, "recent"])) return false;
  if (!SUMMARY_LISTS.every((key) => isSafeTextList(value[key], 8))) return false;
  const recent = value.recent;
  if (!Array.isArray(recent) || recent.length > 6 || !recent.every(isRecentEntry)) return false;
  return utf8Length(JSON.stringify(value)) <= MAX_SUMMARY_BYTES;
}

function isUsage(value: unknown): boolean {
  if (!isObject(value) || !hasExactKeys(value, ["requests", "inputTokens", "outputTokens", "cachedInputTokens"])) return false;
  const { requests, inputTokens, outputTokens, cachedInputTokens } = value;
  if (!inRange(0, 100)(requests) || !isTokenCount(inputTokens) || !isTokenCount(outputTokens) || !isTokenCount(cachedInputTokens)) {
    return false;
  }
  return cachedInputTokens === null || (inputTokens !== null && cachedInputTokens <= inputTokens);
}

function isCompaction(value: unknown, agentId: string, conversation: Conversation): value is JsonObject {
  if (!isObject(value) || !hasExactKeys(value, COMPACTION_FIELDS)) return false;
  const c = value;
  const runtimeForMethod = METHOD_RUNTIME[c.method as string];
  return (
    matches(UUID_ANY_CASE)(c.id) &&
    c.agentId === agentId &&
    c.sessionId === conversation.sessionId &&
    matches(LOWER_UUID)(c.sessionId) &&
    matches(LOWER_UUID)(c.runId) &&
    isExactUtcTime(c.at) &&
    isOneOf(["codex", "pi", "claude"], c.runtimeId) &&
    isOneOf(["codex-native", "pi-native", "host-seed"], c.method) &&
    (runtimeForMethod === undefined || runtimeForMethod === c.runtimeId) &&
    isOneOf(["running", "completed", "failed"], c.status) &&
    inRange(0, conversation.history.length)(c.historyStart) &&
    isTokenCount(c.beforeTokens) &&
    isTokenCount(c.afterTokens) &&
    isSummary(c.summary) &&
    isUsage(c.usage)
  );
}

// The validated list, or null when any entry fails: one bad record spoils the view.
export function validContextCompactions(list: unknown, agentId: string, conversation: Conversation): JsonObject[] | null {
  if (!Array.isArray(list) || list.length > MAX_CONTEXT_COMPACTIONS) return null;
  const ids = new Set<string>();
  const out: JsonObject[] = [];
  for (const entry of list) {
    if (!isCompaction(entry, agentId, conversation)) return null;
    const id = (entry.id as string).toLowerCase();
    if (ids.has(id)) return null;
    ids.add(id);
    out.push(Object.freeze(JSON.parse(JSON.stringify(entry)) as JsonObject));
  }
  return out;
}
