import { describe, expect, it } from "vitest";
import { applyRuntimeChoice, type ApplyChoice, type ApplyOperations } from "./applyRuntimeChoice";

function recorder(outcomes: { form?: unknown; select?: Error } = {}) {
  const calls: unknown[] = [];
  const operations: ApplyOperations = {
    async applyForm(form, restart) {
      calls.push(["form", form, restart]);
      return (outcomes.form as never) ?? { applied: ["runtime"] };
    },
    async selectConnectionModel(...args) {
      calls.push(["select", ...args]);
      if (outcomes.select) throw outcomes.select;
    },
  };
  return { calls, operations };
}

const choice = (change: Partial<ApplyChoice>): ApplyChoice => ({
  runtimeId: "codex",
  engineChanged: false,
  modelChanged: false,
  modelId: "gpt-large",
  effort: null,
  revision: 3,
  restart: "keep",
  ...change,
});

describe("applying the runtime form", () => {
  it("sends one form with the fingerprint and the model for another engine", async () => {
    const { calls, operations } = recorder();
    const confirm = { fingerprint: "fp-claude", loginSource: "host" as const };
    const outcome = await applyRuntimeChoice(choice({ runtimeId: "claude", engineChanged: true, modelChanged: true, effort: "low", confirm }), operations);
    expect(outcome).toEqual({ kind: "applied" });
    expect(calls).toEqual([["form", { runtimeId: "claude", confirm, model: { modelId: "gpt-large", expectedRevision: 3, effort: "low" } }, "keep"]]);
  });

  it("reports a failed model step of the form as partial, with the failure's message key", async () => {
    const failed = { step: "model", message: "revision mismatch", data: { messageKey: "ws.notice.scopeChanged" } };
    const { operations } = recorder({ form: { applied: ["runtime"], failed } });
    expect(await applyRuntimeChoice(choice({ engineChanged: true, modelChanged: true }), operations)).toEqual({ kind: "partial", reason: "ws.notice.scopeChanged" });
  });

  it("switches to Pi, then chooses the connection model", async () => {
    const { calls, operations } = recorder();
    await applyRuntimeChoice(choice({ runtimeId: "pi", engineChanged: true, modelChanged: true, connectionId: "c1", effort: "high", restart: "fresh" }), operations);
    expect(calls).toEqual([
      ["form", { runtimeId: "pi" }, "fresh"],
      ["select", "c1", "gpt-large", 3, "high"],
    ]);
  });

  it("keeps the error when the Pi model step fails after the switch", async () => {
    const { operations } = recorder({ select: new Error("Connection revision changed") });
    const outcome = await applyRuntimeChoice(choice({ runtimeId: "pi", engineChanged: true, modelChanged: true, connectionId: "c1" }), operations);
    expect(outcome).toEqual({ kind: "partial", reason: "Connection revision changed" });
  });

  it("fails plainly when only the Pi model changes", async () => {
    const error = new Error("credential missing");
    const { operations } = recorder({ select: error });
    expect(await applyRuntimeChoice(choice({ runtimeId: "pi", modelChanged: true, connectionId: "c1" }), operations)).toEqual({ kind: "failed", error });
  });

  it("stops after a failed switch to Pi", async () => {
    const { calls, operations } = recorder({ form: { applied: [], failed: { step: "runtime", message: "agent busy" } } });
    const outcome = await applyRuntimeChoice(choice({ runtimeId: "pi", engineChanged: true, modelChanged: true, connectionId: "c1" }), operations);
    expect(outcome.kind).toBe("failed");
    expect(calls).toHaveLength(1);
  });
});
