import { describe, expect, it, vi } from "vitest";
import { COLLEAGUE_OWNER_FEATURE } from "./colleagueSchedules";
import { gateSend, type SendGateHost } from "./sendGate";
import type { ApplyResult } from "./stagedModels";

interface HostChange {
  readonly agent?: string | null;
  readonly features?: string[];
  readonly busy?: boolean;
  readonly applied?: ApplyResult;
  readonly submit?: boolean;
}

function host(change: HostChange) {
  return {
    zone: () => "chat",
    agentOf: () => (change.agent === undefined ? "global:mira" : change.agent),
    features: () => new Set(change.features ?? [COLLEAGUE_OWNER_FEATURE]),
    locale: () => "en" as const,
    busy: () => change.busy ?? false,
    applyStaged: vi.fn(async () => change.applied ?? "none"),
    staged: () => (change.applied ? { model: "gpt-5-mini", effort: "high" } : null),
    canSubmit: () => change.submit ?? true,
    setError: vi.fn(),
    schedules: { propose: vi.fn() },
  } satisfies SendGateHost;
}

const PHRASE = "weekdays 9:30 check the build";
const SEND = { kind: "send" };
const HELD = { kind: "held" };

describe("the composer's send gate", () => {
  it.each<{ name: string; text?: string; change: HostChange; verdict: object; applies: boolean; error?: string }>([
    { name: "a plain message", change: {}, verdict: SEND, applies: true },
    { name: "a staged model put in force", change: { applied: "applied" }, verdict: SEND, applies: true },
    { name: "a staged model the engine defers", change: { applied: "deferred" }, verdict: { kind: "send", expected: { model: "gpt-5-mini", effort: "high" } }, applies: true },
    { name: "a deferral on an engine without submissions", change: { applied: "deferred", submit: false }, verdict: HELD, applies: true, error: "not applied yet" },
    { name: "a staged model that failed", change: { applied: "failed" }, verdict: HELD, applies: true, error: "could not be applied" },
    { name: "a message during a turn", change: { busy: true, applied: "deferred" }, verdict: SEND, applies: false },
    { name: "a schedule phrase to a colleague", text: PHRASE, change: {}, verdict: { kind: "taken" }, applies: false },
    { name: "a schedule phrase to the main assistant", text: PHRASE, change: { agent: null }, verdict: SEND, applies: true },
    { name: "a schedule phrase to an engine without colleague owners", text: PHRASE, change: { features: [] }, verdict: HELD, applies: false, error: "update" },
  ])("$name", async ({ text, change, verdict, applies, error }) => {
    const gate = host(change);
    expect(await gateSend(gate, "s1", text ?? "hello", false)).toEqual(verdict);
    expect(gate.applyStaged).toHaveBeenCalledTimes(applies ? 1 : 0);
    expect(gate.schedules.propose).toHaveBeenCalledTimes("kind" in verdict && verdict.kind === "taken" ? 1 : 0);
    if (error) expect(String(gate.setError.mock.calls[0]?.[0])).toMatch(new RegExp(error, "i"));
    else expect(gate.setError).not.toHaveBeenCalled();
  });
});
