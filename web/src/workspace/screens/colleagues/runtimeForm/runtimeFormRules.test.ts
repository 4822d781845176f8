import { describe, expect, it } from "vitest";
import { accessOffers, carryEffort, changedFields, effortChoices, effortToSend, piMessage, presetLoginSource, savedSelection, type FormModel } from "./runtimeFormRules";

const model = (efforts?: string[], id = "m"): FormModel => ({ id, label: id.toUpperCase(), supportedReasoningEfforts: efforts });

describe("effort choices", () => {
  it.each<[string, string[] | undefined, string[]]>([
    ["codex", ["high", "low", "high", "turbo"], ["auto", "engine-default", "low", "high", "turbo"]],
    ["pi", ["high", "low", "high", "turbo"], ["auto", "low", "high", "turbo"]],
    ["claude", ["max", "off", "xhigh", "minimal", "medium"], ["auto", "engine-default", "off", "minimal", "medium", "xhigh", "max"]],
    ["claude", ["turbo", "warp"], ["auto", "engine-default", "turbo", "warp"]],
    ["opencode", ["low", "high"], []],
    ["codex", [], []],
    ["codex", undefined, []],
  ])("%s with %j", (runtime, efforts, expected) => {
    expect(effortChoices(runtime, model(efforts))).toEqual(expected);
  });
});

describe("carrying an effort to another model", () => {
  const lowMedium = model(["low", "medium"]);
  it.each<[string, string, FormModel, string, string | undefined]>([
    ["codex", "high", lowMedium, "auto", "high"],
    ["codex", "medium", lowMedium, "medium", undefined],
    ["codex", "auto", lowMedium, "auto", undefined],
    ["codex", "engine-default", lowMedium, "engine-default", undefined],
    ["pi", "engine-default", lowMedium, "auto", undefined],
    ["opencode", "low", lowMedium, "auto", "low"],
  ])("%s: %s onto low/medium", (runtime, effort, target, carried, dropped) => {
    expect(carryEffort(runtime, effort, target)).toEqual(dropped ? { effort: carried, dropped } : { effort: carried });
  });

  it("sends null for a dropped effort and for a model without levels", () => {
    const carried = carryEffort("codex", "high", lowMedium);
    expect(effortToSend("codex", carried.effort, lowMedium)).toBeNull();
    expect(effortToSend("codex", "high", model(undefined))).toBeNull();
    expect(effortToSend("codex", "engine-default", lowMedium)).toBe("engine-default");
  });
});

describe("saved selection", () => {
  const models: [FormModel, FormModel, FormModel] = [model([], "a"), { ...model([], "b"), recommended: true }, model([], "c")];
  it.each<[string, Parameters<typeof savedSelection>[0], { modelId: string; effort: string }]>([
    ["the selected model", { models, defaultModelId: "c", selected: { modelId: "a", effort: "high" } }, { modelId: "a", effort: "high" }],
    ["an unlisted selection falls to the default", { models, defaultModelId: "c", selected: { modelId: "gone", effort: null } }, { modelId: "c", effort: "auto" }],
    ["then the recommended one", { models, defaultModelId: "gone", selected: null }, { modelId: "b", effort: "auto" }],
    ["then the first", { models: [models[0], models[2]], defaultModelId: null, selected: null }, { modelId: "a", effort: "auto" }],
    ["nothing listed", { models: [], defaultModelId: null, selected: null }, { modelId: "", effort: "auto" }],
  ])("%s", (_name, data, expected) => {
    expect(savedSelection(data)).toEqual(expected);
  });
});

describe("Pi rules", () => {
  it.each([
    ["Connection revision changed", "ws.rf.piModelsChanged"],
    ["GENERATION UNAVAILABLE", "ws.rf.piModelsChanged"],
    ["ws.notice.scopeChanged", "ws.rf.piModelsChanged"],
    ["Credential missing", "ws.rf.piCredentials"],
    ["authorization pending for device", "ws.rf.piCredentials"],
    ["Unavailable scoped model connection", "ws.rf.piCredentials"],
    ["Connection unavailable", "ws.rf.piNoConnection"],
    ["No usable connection here", "ws.rf.piNoConnection"],
    ["timeout", "ws.rf.piModelsUnavailable"],
  ])("%s → %s", (text, key) => {
    expect(piMessage(text)).toBe(key);
  });

  it("presets a separate sign-in only for an updated Codex or Claude that had one", () => {
    expect(presetLoginSource("codex", "confirm_update", "isolated")).toBe("isolated");
    expect(presetLoginSource("claude", "confirm_first_use", "isolated")).toBe("host");
    expect(presetLoginSource("gemini", "confirm_update", "isolated")).toBe("host");
  });
});

describe("changed fields", () => {
  const saved = { modelId: "a", effort: "high" };
  it.each<[string, Partial<Parameters<typeof changedFields>[0]>, string[]]>([
    ["nothing", {}, []],
    ["engine before initialising", { engineChanged: true, initialised: false, modelId: "b" }, ["engine"]],
    ["model and effort", { modelId: "b", effort: "low" }, ["model", "effort"]],
    ["effort ignored without choices", { effort: "auto", hasChoices: false }, []],
  ])("%s", (_name, change, expected) => {
    expect(changedFields({ engineChanged: false, initialised: true, modelId: "a", effort: "high", saved, hasChoices: true, ...change })).toEqual(expected);
  });
});

describe("older form offers", () => {
  const base = { runtimeId: "codex", available: true, missing: false, notInstalled: false, agentScope: "[w,1,a]", installPressedFor: null };
  const separate = { registered: true, loginSource: "isolated", fingerprint: "sha256:x" };
  it.each<[string, Partial<Parameters<typeof accessOffers>[0]>, Partial<ReturnType<typeof accessOffers>>]>([
    ["a separately signed-in engine can switch to this computer's login", { entry: separate }, { switchHost: true }],
    ["no recorded login source counts as separate", { entry: { registered: true, fingerprint: "f" } }, { switchHost: true }],
    ["already on this computer's login", { entry: { ...separate, loginSource: "host" } }, { switchHost: false }],
    ["not enabled", { entry: { ...separate, registered: false } }, { switchHost: false }],
    ["no fingerprint to confirm", { entry: { ...separate, fingerprint: "" } }, { switchHost: false }],
    ["Antigravity signs in only separately", { runtimeId: "agy", entry: separate }, { switchHost: false }],
    ["a missing engine offers the install page", { missing: true }, { install: true }],
    ["until pressed for this colleague", { missing: true, installPressedFor: "[w,1,a]" }, { install: false }],
    ["again in a new workspace generation", { missing: true, installPressedFor: "[w,0,a]" }, { install: true }],
    ["Gemini not installed links its guide", { runtimeId: "gemini", missing: true, notInstalled: true }, { manualGuide: true }],
    ["Kimi not installed links its own guide", { runtimeId: "kimi", missing: true, notInstalled: true }, { manualGuide: true, expansionInstall: false }],
    ["an unavailable Copilot points to its instructions", { runtimeId: "copilot", available: false }, { expansionInstall: true, manualGuide: false }],
    ["an available Grok needs no instructions", { runtimeId: "grok" }, { expansionInstall: false }],
    ["Codex has neither", { available: false }, { expansionInstall: false, manualGuide: false }],
  ])("%s", (_name, input, expected) => {
    expect(accessOffers({ ...base, ...input })).toMatchObject(expected);
  });
});
