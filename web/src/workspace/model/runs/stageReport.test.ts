import { describe, expect, it } from "vitest";
import { completedEvents, completeEvent, event, report, runningReport } from "../../testing/runRecords";
import { isModelText, isSafeTargetLabel } from "./safeLabels";
import { validStageReport } from "./stageReport";

const clone = (value: unknown) => JSON.parse(JSON.stringify(value)) as unknown;

function withEvents(events: Record<string, unknown>[], change: Record<string, unknown> = {}) {
  return report({ events, ...change });
}

function replaceEvent(index: number, change: Record<string, unknown>) {
  const events = completedEvents();
  events[index] = { ...events[index], ...change };
  return withEvents(events);
}

describe("validStageReport", () => {
  it.each([
    ["a completed report", report()],
    ["a running report", runningReport()],
    ["a blocked report whose complete event carries its error", report({
      state: "blocked",
      errorKind: "runtime_auth_required",
      events: [...completedEvents().slice(0, 5), completeEvent(2000, { outcome: "error", errorKind: "runtime_auth_required" })],
    })],
    ["a cancelled report", report({ state: "cancelled", events: [...completedEvents().slice(0, 5), completeEvent(2000, { outcome: "cancelled" })] })],
    ["optional provenance and context tokens", report({
      provenance: { startedAt: "2026-01-02T03:04:05.678Z", coreInstanceId: "66666666-6666-4666-8666-666666666666" },
      contextTokens: 12_000,
    })],
    ["inherited extensions on kimi", report({ runtime: { id: "kimi", version: null, loginSource: "isolated", model: null, effort: null, extensionsIsolation: "inherited", effortSource: "auto" } })],
    ["a retry mark with its failure kind", runningReport({ events: [event(), event({ seq: 2, kind: "retry", phase: "mark", offsetMs: 5, errorKind: "runtime_network" })] })],
  ])("accepts %s", (_, record) => {
    expect(validStageReport(clone(record))).toEqual(record);
  });

  it.each([
    ["a completed report whose complete event has outcome error", withEvents([...completedEvents().slice(0, 5), completeEvent(2000, { outcome: "error" })])],
    ["a blocked report whose error kind differs from its complete event", report({
      state: "blocked",
      errorKind: "timeout",
      events: [...completedEvents().slice(0, 5), completeEvent(2000, { outcome: "error", errorKind: "runtime_network" })],
    })],
    ["a complete event that is not last", withEvents([...completedEvents(), event({ seq: 100, kind: "first_token", phase: "mark", offsetMs: 2000, source: "provider_stream" })])],
    ["a finished report without a complete event", withEvents(completedEvents().slice(0, 5))],
    ["a complete event at another time than the report's duration", report({ durationMs: 2500 })],
    ["a running report with a duration", runningReport({ durationMs: 1000 })],
    ["a running report that ends in complete", report({ state: "running", durationMs: null })],
    ["falling sequence numbers", replaceEvent(2, { seq: 2 })],
    ["falling offsets", replaceEvent(3, { offsetMs: 400 })],
    ["an event past the report's duration", replaceEvent(4, { offsetMs: 2100 })],
    ["two first-output marks", withEvents([...completedEvents().slice(0, 3), event({ seq: 4, kind: "first_output", phase: "mark", offsetMs: 600, source: "native_event" }), completeEvent(2000)])],
    ["a span kind as a mark", replaceEvent(0, { phase: "mark" })],
    ["a span start with a duration", replaceEvent(0, { durationMs: 0 })],
    ["a span end without an outcome", replaceEvent(1, { outcome: null })],
    ["a duration above its offset", replaceEvent(1, { durationMs: 11 })],
    ["queued with a call", replaceEvent(0, { call: 1 })],
    ["queued from a native event", replaceEvent(0, { source: "native_event" })],
    ["a mark with a tool name", replaceEvent(2, { toolName: "read_file" })],
    ["first output with an error kind", replaceEvent(2, { errorKind: "timeout" })],
    ["first token from the host", replaceEvent(2, { kind: "first_token", source: "host" })],
    ["a retry without an error kind", runningReport({ events: [event(), event({ seq: 2, kind: "retry", phase: "mark", offsetMs: 5 })] })],
    ["a target label on a non-tool event", replaceEvent(0, { targetLabel: "notes.md" })],
    ["an unsafe target label", replaceEvent(3, { targetLabel: "../etc/passwd" })],
    ["a tool name with capitals", replaceEvent(3, { toolName: "ReadFile" })],
    ["an unknown event kind", replaceEvent(2, { kind: "thinking" })],
    ["an unknown failure kind", report({ state: "error", errorKind: "boom" })],
    ["257 events", runningReport({ events: Array.from({ length: 257 }, (_, i) => event({ seq: i + 1, kind: "spawn", phase: "start", offsetMs: i })) })],
    ["an unknown runtime", report({ runtime: { id: "vim", version: null, loginSource: "host", model: null, effort: null } })],
    ["inherited extensions on codex", report({ runtime: { id: "codex", version: null, loginSource: "host", model: null, effort: null, extensionsIsolation: "inherited" } })],
    ["a version with letters", report({ runtime: { id: "codex", version: "1.2.3-beta", loginSource: "host", model: null, effort: null } })],
    ["an unsafe model text", report({ runtime: { id: "codex", version: null, loginSource: "host", model: "https://example.com/model", effort: null } })],
    ["provenance with a time that does not read back", report({ provenance: { startedAt: "2026-01-02T03:04:05Z", coreInstanceId: "66666666-6666-4666-8666-666666666666" } })],
    ["an extra field", report({ note: "x" })],
    ["context tokens past one billion", report({ contextTokens: 1_000_000_001 })],
  ])("refuses %s", (_, record) => {
    expect(validStageReport(clone(record))).toBeNull();
  });
});

describe("safe texts of a report", () => {
  it.each([
    ["notes.md", true],
    ["src", true],
    ["résumé draft.txt", true],
    ["n".repeat(40), true],
    ["n".repeat(41), false],
    ["", false],
    [" notes.md", false],
    ["..", false],
    ["a/b", false],
    ["C:file", false],
    ["user@host", false],
    ["what?", false],
    ["tag#1", false],
    ["a%2Fb", false],
    ["zero\u200bwidth", false],
    ["sk-abcdef", false],
    ["ghp_abc", false],
    ["AKIAABCDEFGHIJKLMNOP", false],
    ["password=x", false],
    ["server.PEM", false],
    [".env", false],
    [".env.local", false],
    [".ssh", false],
    ["credentials", false],
    ["auth.json", false],
    ["0123456789abcdef01234567", false],
    ["0123456789abcdef01234567.log", false],
    ["0123456789abcdef0123456", true],
  ])("target label %j is safe: %s", (label, safe) => {
    expect(isSafeTargetLabel(label)).toBe(safe);
  });

  it.each([
    ["gpt-5.1-codex", true],
    ["anthropic/claude-sonnet-4.5", true],
    ["qwen3:32b", true],
    ["https://host/model", false],
    ["c:/models/x", false],
    ["Bearer-abc", false],
    ["sk-proj-abc", false],
    ["models/home/me", false],
    ["org/Users/x", false],
    ["0123456789abcdef0123456789abcdef", false],
    ["-model", false],
    ["model name", false],
    ["m".repeat(161), false],
  ])("model text %j is safe: %s", (text, safe) => {
    expect(isModelText(text)).toBe(safe);
  });
});
