// Valid run records for tests that break them on purpose.

export const WS = "ws_0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
export const AG = "ag_0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
export const GEN = "11111111-1111-4111-8111-111111111111";
export const SESSION = "22222222-2222-4222-8222-222222222222";
export const RUN = "33333333-3333-4333-8333-333333333333";
export const ATTEMPT = "44444444-4444-4444-8444-444444444444";
export const ATTEMPT_2 = "55555555-5555-4555-8555-555555555555";

export function identity(change: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    workspaceId: WS,
    resourceGeneration: GEN,
    agentId: AG,
    sessionId: SESSION,
    runId: RUN,
    attemptId: ATTEMPT,
    historyStart: 0,
    ...change,
  };
}

export function points(change: Record<string, number | null> = {}): Record<string, number | null> {
  return { T0: null, T1: 0, T2: 3, T3: 5, T4: 40, T5: 900, T6: null, T7: null, T8: 1500, T9: null, ...change };
}

export function timing(change: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    schemaVersion: 1,
    ...identity(),
    origin: "host_receive",
    clientClockErrorMs: null,
    points: points(),
    ...change,
  };
}

export function event(change: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    seq: 1,
    kind: "queued",
    phase: "start",
    offsetMs: 0,
    durationMs: null,
    call: null,
    toolName: null,
    outcome: null,
    source: "host",
    errorKind: null,
    ...change,
  };
}

export function completeEvent(at: number, change: Record<string, unknown> = {}): Record<string, unknown> {
  return event({ seq: 99, kind: "complete", phase: "mark", offsetMs: at, durationMs: at, outcome: "completed", ...change });
}

// A finished attempt: queued, first output, a tool call, complete.
export function completedEvents(durationMs = 2000): Record<string, unknown>[] {
  return [
    event(),
    event({ seq: 2, phase: "end", offsetMs: 10, durationMs: 10, outcome: "completed" }),
    event({ seq: 3, kind: "first_output", phase: "mark", offsetMs: 500, source: "provider_stream" }),
    event({ seq: 4, kind: "tool_call", phase: "start", offsetMs: 600, call: 1, toolName: "read_file", source: "native_event", targetLabel: "notes.md" }),
    event({ seq: 5, kind: "tool_call", phase: "end", offsetMs: 700, durationMs: 100, call: 1, toolName: "read_file", outcome: "completed", source: "native_event", targetLabel: "notes.md" }),
    completeEvent(durationMs),
  ];
}

export function report(change: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    schemaVersion: 1,
    ...identity(),
    runtime: { id: "codex", version: "0.42.1", loginSource: "host", model: "gpt-5.1-codex", effort: "medium" },
    state: "completed",
    durationMs: 2000,
    errorKind: null,
    events: completedEvents(),
    droppedEvents: 0,
    ...change,
  };
}

export function runningReport(change: Record<string, unknown> = {}): Record<string, unknown> {
  return report({ state: "running", durationMs: null, events: completedEvents().slice(0, 3), ...change });
}

export function failureRecord(change: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    runtime: "codex",
    kind: "runtime_auth_required",
    version: "0.42.1",
    loginSource: "host",
    homeMatchesAccount: true,
    elapsedMs: 1200,
    retryAtMs: 0,
    consecutiveFailures: 1,
    ...change,
  };
}

export function withMarker(record: unknown, before = "Runtime stopped: ", after = " (see logs)"): string {
  return `${before}tavo_runtime_failure_v1=${JSON.stringify(record)}${after}`;
}
