import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BUSY_CODE, StagedModels, type ModelSwitchClient } from "./stagedModels";

class RpcError extends Error {
  constructor(
    message: string,
    readonly code: number,
  ) {
    super(message);
  }
}

type Answer = "busy" | "ok" | "fail";

function harness(answers: Answer[]) {
  const calls: Array<{ model: string; effort?: string; at: number }> = [];
  const notices: string[] = [];
  const applied: string[] = [];
  const reloads: string[] = [];
  let client: ModelSwitchClient | null = null;
  const hooks: { onCall?: (count: number) => void } = {};
  client = {
    async setSessionModel(_sessionId, model, effort) {
      calls.push({ model, effort, at: Date.now() });
      hooks.onCall?.(calls.length);
      const answer = answers.shift() ?? "ok";
      if (answer === "busy") throw new RpcError("busy", BUSY_CODE);
      if (answer === "fail") throw new RpcError("no such model", -32602);
      return { model, effort: effort ?? null };
    },
  };
  const models = new StagedModels({
    client: () => client,
    locale: () => "en",
    isSelected: () => true,
    applied: (_id, model, effort) => applied.push(`${model}/${effort}`),
    reloadCatalogue: (id) => reloads.push(id),
    notice: (_id, text) => notices.push(text),
    changed: () => {},
  });
  return { models, calls, notices, applied, reloads, hooks, dropClient: () => (client = { ...client! }) };
}

beforeEach(() => vi.useFakeTimers({ now: 0 }));
afterEach(() => vi.useRealTimers());

describe("applying a staged model", () => {
  it.each([
    { answers: [] as Answer[], result: "applied", sends: 1, stays: false },
    { answers: ["busy", "busy", "ok"] as Answer[], result: "applied", sends: 3, stays: false },
    { answers: ["busy", "busy", "busy", "busy", "busy"] as Answer[], result: "deferred", sends: 5, stays: true },
    { answers: ["fail"] as Answer[], result: "failed", sends: 1, stays: false },
  ])("answers $result after $sends sends for $answers", async ({ answers, result, sends, stays }) => {
    const { models, calls } = harness(answers);
    models.stage("s1", "gpt-5-mini", "high");
    const done = models.apply("s1");
    await vi.runAllTimersAsync();
    expect(await done).toBe(result);
    expect(calls).toHaveLength(sends);
    expect(models.staged("s1") !== null).toBe(stays);
  });

  it("waits 50, 100, 180, 300 and 480 ms after the busy answers before giving up", async () => {
    const { models, calls } = harness(["busy", "busy", "busy", "busy", "busy"]);
    models.stage("s1", "gpt-5", "");
    const done = models.apply("s1");
    await vi.runAllTimersAsync();
    expect(await done).toBe("deferred");
    expect(calls.map((call) => call.at)).toEqual([0, 50, 150, 330, 630]);
    expect(Date.now()).toBe(1110);
  });

  it("applies a second choice made during the first in the same call, and reloads the catalogue once", async () => {
    const { models, calls, applied, reloads, hooks } = harness([]);
    hooks.onCall = (count) => {
      if (count === 1) models.stage("s1", "gpt-5", "low");
    };
    models.stage("s1", "gpt-5-mini", "");
    expect(await models.apply("s1")).toBe("applied");
    expect(calls.map((call) => [call.model, call.effort])).toEqual([
      ["gpt-5-mini", undefined],
      ["gpt-5", "low"],
    ]);
    expect(applied).toEqual(["gpt-5-mini/", "gpt-5/low"]);
    expect(reloads).toEqual(["s1"]);
    expect(models.staged("s1")).toBeNull();
  });

  it("starts again with the newer choice when the stage changed during the busy waits", async () => {
    const { models, calls, hooks } = harness(["busy", "busy", "busy", "busy", "busy", "ok"]);
    hooks.onCall = (count) => {
      if (count === 5) models.stage("s1", "gpt-5", "high");
    };
    models.stage("s1", "gpt-5-mini", "");
    const done = models.apply("s1");
    await vi.runAllTimersAsync();
    expect(await done).toBe("applied");
    expect(calls.at(-1)).toMatchObject({ model: "gpt-5", effort: "high" });
  });

  it("answers deferred when the client changed while the switch was on its way", async () => {
    const { models, hooks, applied, dropClient } = harness([]);
    hooks.onCall = () => dropClient();
    models.stage("s1", "gpt-5", "");
    expect(await models.apply("s1")).toBe("deferred");
    expect(applied).toEqual([]);
    expect(models.staged("s1")).not.toBeNull();
  });

  it("drops a stage the engine refuses and says why", async () => {
    const { models, notices } = harness(["fail"]);
    models.stage("s1", "o9", "");
    expect(await models.apply("s1")).toBe("failed");
    expect(notices).toEqual(["Model or thinking mode switch failed: no such model"]);
    expect(await models.apply("s1")).toBe("none");
  });

  it("shares one apply between concurrent callers", async () => {
    const { models, calls } = harness([]);
    models.stage("s1", "gpt-5", "");
    const [first, second] = await Promise.all([models.apply("s1"), models.apply("s1")]);
    expect([first, second, calls.length]).toEqual(["applied", "applied", 1]);
  });
});

describe("choosing a runtime", () => {
  const catalogue = {
    current: "gpt-5",
    currentAvailable: true,
    effort: "medium",
    recommendedModel: "gpt-5",
    profileId: "default",
    capabilities: { image: { mode: "native" } },
    entries: [
      { id: "gpt-5", providerId: "openai", effortLevels: ["low", "high"], capabilities: { image: { mode: "native" } } },
      { id: "gpt-5-mini", providerId: "openai", effortLevels: [], capabilities: { image: { mode: "vision-sidecar" } } },
      { id: "mystery", providerId: "openai", effortLevels: [], capabilities: null },
    ],
  };
  const base = { sessionModel: "gpt-5", effortInForce: "medium", hasNativeImages: false, catalogue };

  it.each([
    { why: "a model with native images in history and a sidecar catalogue", input: { model: "gpt-5-mini", hasNativeImages: true }, outcome: "refused" },
    { why: "a model with native images and an unknown catalogue entry", input: { model: "mystery", hasNativeImages: true }, outcome: "refused" },
    { why: "a model with native images and no catalogue asked", input: { model: "gpt-5-mini", hasNativeImages: true, catalogue: null }, outcome: "refused" },
    { why: "an effort with native images keeps the model", input: { effort: "high", hasNativeImages: true }, outcome: "applied" },
    { why: "what is already in force", input: { effort: "medium" }, outcome: "unchanged" },
    { why: "another model while a turn runs", input: { model: "gpt-5-mini" }, busy: true, outcome: "staged" },
  ])("$why: $outcome", async ({ input, busy, outcome }) => {
    const { models, calls } = harness([]);
    expect(await models.choose("s1", { ...base, ...input }, busy ?? false)).toBe(outcome);
    expect(calls.length).toBe(outcome === "applied" ? 1 : 0);
  });

  it("keeps the staged model when only the effort changes, and empties the effort with a new model", async () => {
    const { models } = harness([]);
    await models.choose("s1", { ...base, model: "gpt-5-mini", effort: "high" }, true);
    await models.choose("s1", { ...base, effort: "low" }, true);
    expect(models.staged("s1")).toMatchObject({ model: "gpt-5-mini", effort: "low" });
    await models.choose("s1", { ...base, model: "gpt-5" }, true);
    expect(models.staged("s1")).toMatchObject({ model: "gpt-5", effort: "" });
  });
});
