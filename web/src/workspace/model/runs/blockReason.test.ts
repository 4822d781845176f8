import { describe, expect, it } from "vitest";
import type { Conversation } from "../../core/conversation";
import { failureRecord, withMarker } from "../../testing/runRecords";
import { readBlockReason } from "./blockReason";
import { connectionFailureReason, effectiveState, recoveryApplies } from "./conversationReadings";
import { readRuntimeFailure } from "./runtimeFailure";

const NOW = 1_700_000_000_000;

describe("readRuntimeFailure", () => {
  it("reads the record after the marker, with its fields in a fixed order", () => {
    const record = failureRecord({ errorFirstLine: "Please sign in again", rpcTimeoutMs: 30_000, rpcMethod: "turn/start" });
    const read = readRuntimeFailure(withMarker(record), "codex", NOW);
    expect(read).toEqual(record);
    expect(Object.keys(read!).slice(0, 4)).toEqual(["runtime", "rpcMethod", "rpcTimeoutMs", "errorFirstLine"]);
  });

  it.each([
    ["a second marker", withMarker(failureRecord(), "tavo_runtime_failure_v1= ")],
    ["a text above 4,096 characters", withMarker(failureRecord(), "x".repeat(4000))],
    ["a nested object", withMarker(failureRecord({ homeMatchesAccount: { yes: true } }))],
    ["a list", withMarker(failureRecord({ version: [1] }))],
    ["a line break inside", withMarker(failureRecord()).replace(",", ",\n")],
    ["a repeated key", withMarker(failureRecord()).replace('"kind":', '"kind":"timeout","kind":')],
    ["a missing field", withMarker({ ...failureRecord(), elapsedMs: undefined })],
    ["an unknown field", withMarker(failureRecord({ note: "x" }))],
    ["an unknown runtime", withMarker(failureRecord({ runtime: "tavo" }))],
    ["a cooldown two minutes ahead", withMarker(failureRecord({ retryAtMs: NOW + 120_000 }))],
    ["an RPC method on another runtime", withMarker(failureRecord({ runtime: "claude", rpcMethod: "initialize" }))],
    ["an RPC time-out below 500", withMarker(failureRecord({ rpcTimeoutMs: 499 }))],
    ["inherited extensions on codex", withMarker(failureRecord({ extensionsIsolation: "inherited" }))],
    ["an error line with an address", withMarker(failureRecord({ errorFirstLine: "see https://example.com" }))],
    ["an error line with a path", withMarker(failureRecord({ errorFirstLine: "cannot read /home/me/.codex" }))],
    ["an error line with an e-mail", withMarker(failureRecord({ errorFirstLine: "signed in as me@example.com" }))],
    ["an error line with a long run", withMarker(failureRecord({ errorFirstLine: "token abcdefghijklmnopqrstuvwxyz" }))],
    ["an error line with a bearer token", withMarker(failureRecord({ errorFirstLine: "Bearer abc123" }))],
    ["an error line with a key assignment", withMarker(failureRecord({ errorFirstLine: "api_key=abc123" }))],
    ["an object past 2,048 characters", withMarker(failureRecord({ errorFirstLine: "a ".repeat(1100).trim() }))],
  ])("refuses %s", (_, text) => {
    expect(readRuntimeFailure(text, null, NOW)).toBeNull();
  });

  it("accepts a masked key, and refuses a record of another runtime", () => {
    expect(readRuntimeFailure(withMarker(failureRecord({ errorFirstLine: "api_key=***" })), null, NOW)).not.toBeNull();
    expect(readRuntimeFailure(withMarker(failureRecord()), "claude", NOW)).toBeNull();
  });
});

describe("readBlockReason", () => {
  it.each([
    ["codex Runtime failed (not_logged_in): please sign in", "codex", { kind: "runtime_auth_required", runtimeId: "codex" }],
    ["Claude Runtime failed (command_not_found)", "pi", { kind: "runtime_unavailable", runtimeId: "claude" }],
    ["registered Runtime failed (spawn_failed)", "kimi", { kind: "spawn_failed", runtimeId: "kimi" }],
    ["gemini Runtime failed (timed_out)", null, { kind: "timeout", runtimeId: "gemini" }],
    ["codex Runtime failed (exit_2): not inside a trusted directory", "codex", { kind: "project_not_trusted", runtimeId: "codex" }],
    ["codex Runtime failed (exit_2)", "codex", { kind: "command_failed", runtimeId: "codex" }],
    ["  timeout  ", "grok", { kind: "timeout", runtimeId: "grok" }],
    ["HTTP 401 from the runtime", "pi", { kind: "runtime_auth_required", runtimeId: "pi" }],
    ["fatal: not a git repository", "codex", { kind: "project_not_trusted", runtimeId: "codex" }],
    ["something else broke", "codex", null],
    ["timeout", "tavo", null],
    ["registered Runtime failed (timeout)", null, null],
    [null, "codex", null],
  ])("reads %j for %s", (text, runtime, expected) => {
    expect(readBlockReason(text, runtime, NOW)).toEqual(expected);
  });

  it("takes kind and runtime from a readable record, and falls back to runtime_failed", () => {
    const record = failureRecord({ kind: "runtime_quota" });
    expect(readBlockReason(withMarker(record), "codex", NOW)).toEqual({ kind: "runtime_quota", runtimeId: "codex", diagnostic: record });
    const refused = withMarker(failureRecord({ retryAtMs: NOW + 120_000 }));
    expect(readBlockReason(refused, "codex", NOW)).toEqual({ kind: "runtime_failed", runtimeId: "codex" });
    expect(readBlockReason(refused, null, NOW)).toBeNull();
  });
});

function blocked(blockReason: string, change: Partial<Conversation> = {}): Conversation {
  return { state: "blocked", blockReason, history: [{ role: "user", content: "hi" }], ...change };
}

describe("connectionFailureReason", () => {
  it.each([
    ["[provider error] 429 Your credit balance is exhausted", "connection_quota_exhausted"],
    ["[provider error] 429 Too many requests per minute", null],
    ["[provider error] 429 You exceeded your current quota", null],
    ["[provider error] 429 Tokens per minute limit; insufficient quota", null],
    ["[provider error] Insufficient_quota: you have used up your quota", "connection_quota_exhausted"],
    ["[provider error] 402 Payment Required", "connection_quota_exhausted"],
    ["[provider error] You exceeded your current quota — see billing", "connection_quota_exhausted"],
    ["[provider error] 账户余额不足", "connection_quota_exhausted"],
    ["[provider error] 429 积分已耗尽", "connection_quota_exhausted"],
    ["[provider error] 429 每分钟请求过多", null],
    ["[provider error] 401 Invalid API key", "connection_auth_required"],
    ["[Provider Error]   403   Forbidden", "connection_auth_required"],
    ["[provider error] 404 Not Found", "connection_model_unavailable"],
    ["[provider error] The model gpt-x does not support tools", "connection_model_unavailable"],
    ["[provider error] 500 Internal error", null],
    ["[provider] 401 Invalid API key", null],
    ["provider error: 401", null],
    [withMarker(failureRecord()), null],
  ])("reads %j as %s", (reason, expected) => {
    expect(connectionFailureReason(blocked(reason))).toBe(expected);
  });

  it("reads only blocked conversations, and prefers the resume admission's reason", () => {
    expect(connectionFailureReason(blocked("[provider error] 401 x", { state: "idle" }))).toBeNull();
    const admitted = blocked("", { state: "idle", resumeAdmission: { allowed: false, reason: "connection_region_unavailable" } });
    expect(connectionFailureReason(admitted)).toBe("connection_region_unavailable");
  });
});

describe("effectiveState and recoveryApplies", () => {
  it.each([
    [{ state: "running", taskState: "failed" }, "blocked"],
    [{ state: "draining", taskState: "paused" }, "blocked"],
    [{ state: "idle", taskState: "paused" }, "idle"],
    [{ state: "error" }, "blocked"],
    [{ state: "interrupted" }, "interrupted"],
  ])("%j is %s", (conversation, expected) => {
    expect(effectiveState(conversation)).toBe(expected);
  });

  it("offers recovery unless it was put aside, a question waits or the history is empty", () => {
    const conversation = blocked("x", { runId: "run-1" });
    expect(recoveryApplies(conversation, null)).toBe(true);
    expect(recoveryApplies(conversation, "run:run-1")).toBe(false);
    expect(recoveryApplies(conversation, "run:run-0")).toBe(true);
    expect(recoveryApplies({ ...conversation, pendingQuestion: { id: "q" } }, null)).toBe(false);
    expect(recoveryApplies({ ...conversation, history: [] }, null)).toBe(false);
    expect(recoveryApplies({ ...conversation, state: "running" }, null)).toBe(false);
  });
});
