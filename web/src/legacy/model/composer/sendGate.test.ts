import { describe, expect, it, vi } from "vitest";
import { COLLEAGUE_OWNER_FEATURE } from "./colleagueSchedules";
import { gateSend, type SendGateHost } from "./sendGate";
import type { ApplyResult } from "./stagedModels";

function host(change: { agent?: string | null; features?: string[]; busy?: boolean; applied?: ApplyResult } = {}) {
  return {
    zone: () => "chat",
    agentOf: () => (change.agent === undefined ? "global:mira" : change.agent),
    features: () => new Set(change.features ?? [COLLEAGUE_OWNER_FEATURE]),
    locale: () => "en" as const,
    busy: () => change.busy ?? false,
    applyStaged: vi.fn(async () => change.applied ?? "none"),
    setError: vi.fn(),
    schedules: { propose: vi.fn() },
  } satisfies SendGateHost;
}

describe("the composer's send gate", () => {
  it.each([
    { name: "a plain message", text: "hello", change: {}, verdict: "send", applies: true },
    { name: "a staged model put in force", text: "hello", change: { applied: "applied" as const }, verdict: "send", applies: true },
    { name: "a staged model the engine defers", text: "hello", change: { applied: "deferred" as const }, verdict: "held", applies: true },
    { name: "a staged model that failed", text: "hello", change: { applied: "failed" as const }, verdict: "held", applies: true },
    { name: "a message during a turn", text: "hello", change: { busy: true, applied: "deferred" as const }, verdict: "send", applies: false },
    { name: "a schedule phrase to a colleague", text: "weekdays 9:30 check the build", change: {}, verdict: "taken", applies: false },
    { name: "a schedule phrase to the main assistant", text: "weekdays 9:30 check the build", change: { agent: null }, verdict: "send", applies: true },
    { name: "a schedule phrase to an engine without colleague owners", text: "weekdays 9:30 check the build", change: { features: [] }, verdict: "held", applies: false },
  ])("$name", async ({ text, change, verdict, applies }) => {
    const gate = host(change);
    expect(await gateSend(gate, "s1", text, false)).toBe(verdict);
    expect(gate.applyStaged).toHaveBeenCalledTimes(applies ? 1 : 0);
    expect(gate.schedules.propose).toHaveBeenCalledTimes(verdict === "taken" ? 1 : 0);
    expect(gate.setError).toHaveBeenCalledTimes(change.features ? 1 : 0);
  });
});
