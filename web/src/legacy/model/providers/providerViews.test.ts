import { describe, expect, it } from "vitest";
import { capabilityKey, conditionKey, contextTokens, effortKey, failureKindKey, nextProbe } from "./diagnostics";
import { accessLabel, switchable, tokenWarning } from "./enterpriseRules";
import { customEntry, matchingOptions, placeList, stepActive } from "./modelCombobox";
import { organizations, record } from "./testRecords";
import { keepVisionKey, offeredVisionModels, rebuildVision, visionModelAuthorized } from "./visionRules";

describe("connection diagnostics", () => {
  it.each([
    [{ circuit: "half_open", state: "unavailable" }, "connectionHealthRecovering"],
    [{ circuit: "open", state: "healthy" }, "connectionHealthUnavailable"],
    [{ state: "unavailable" }, "connectionHealthUnavailable"],
    [{ state: "healthy" }, "connectionHealthHealthy"],
    [{ state: "degraded" }, "connectionHealthDegraded"],
    [{ state: "odd" }, "connectionHealthUnknown"],
    [undefined, "connectionHealthUnknown"],
  ])("condition of %j is %s", (health, key) => {
    expect(conditionKey(health)).toBe(key);
  });

  it.each([
    ["context_overflow", "failureContextOverflow"],
    ["auth", "failureAuth"],
    ["circuit_open", "failureCircuitOpen"],
    ["something_new", "failureUnknown"],
  ])("failure %s reads %s", (kind, key) => {
    expect(failureKindKey(kind)).toBe(key);
  });

  it("names the next probe only for an open circuit with a readable time", () => {
    expect(nextProbe({ circuit: "open", retryAt: "2026-03-04T05:06:00Z" }, "en")).toMatch(/2026/);
    expect(nextProbe({ circuit: "open", retryAt: "soon" }, "en")).toBeNull();
    expect(nextProbe({ circuit: "half_open", retryAt: "2026-03-04T05:06:00Z" }, "en")).toBeNull();
  });

  it.each([
    [1_000_000, "en", "1M"],
    [128_000, "en", "128K"],
    [1_500_000, "en", "1.5M"],
    [1_000_000, "zh", "100万"],
    [0, "en", null],
    [Number.NaN, "en", null],
    [undefined, "en", null],
  ] as const)("a context of %s tokens in %s reads %j", (tokens, locale, text) => {
    expect(contextTokens({ contextWindowTokens: tokens }, locale)).toBe(text);
  });

  it.each([
    ["supported", "capabilitySupported"],
    ["unsupported", "capabilityUnsupported"],
    [undefined, "capabilityUnknown"],
  ])("capability %s reads %s", (value, key) => {
    expect(capabilityKey(value)).toBe(key);
  });

  it.each([
    ["xhigh", "effortXHigh"],
    ["off", "effortOff"],
    ["turbo", null],
  ])("effort %s reads %s", (level, key) => {
    expect(effortKey(level)).toBe(key);
  });
});

describe("enterprise access", () => {
  it.each([
    ["valid", "valid", "valid", true],
    ["permanent", "permanent", "valid", true],
    ["legacy", "legacy", "legacy", true],
    ["expiring", "expiring", "expiring", true],
    ["expired", "expired", "expired", false],
    ["invalid", "invalid", "invalid", false],
    ["revoked-ish", "invalid", "invalid", true],
  ])("%s reads %s in tone %s, switchable %s", (state, key, tone, canSwitch) => {
    expect(accessLabel(state)).toEqual({ key, tone });
    const list = organizations([{ id: "a", accessState: state }]);
    expect(switchable(list, list.connections[0]!)).toBe(canSwitch);
  });

  it("a locked list switches to nothing", () => {
    const list = organizations([{ id: "a", accessState: "valid" }], { switchLocked: true });
    expect(switchable(list, list.connections[0]!)).toBe(false);
  });

  const now = Date.parse("2026-06-01T00:00:00Z");
  it.each([
    ["personal", "2026-05-01T00:00:00Z", false, null],
    ["gateway", undefined, false, null],
    ["gateway", "garbled", false, "expired"],
    ["gateway", "2026-05-31T00:00:00Z", false, "expired"],
    ["gateway", "2027-01-01T00:00:00Z", true, "expired"],
    ["gateway", "2026-06-01T23:00:00Z", false, "expiring"],
    ["gateway", "2026-06-03T00:00:00Z", false, null],
  ])("a %s token expiring %s (flag %s) warns %s", (kind, expires, expired, warning) => {
    expect(tokenWarning(kind, expires, expired, now)).toBe(warning);
  });
});

describe("model combobox", () => {
  const display = (id: string) => (id === "ark-code-latest" ? "Auto (recommended)" : id);
  const options = ["ark-code-latest", "glm-5.3", "kimi-k3", "glm-5.3"];

  it.each([
    ["", ["ark-code-latest", "glm-5.3", "kimi-k3"]],
    [" GLM-5.3 ", ["ark-code-latest", "glm-5.3", "kimi-k3"]],
    ["auto", ["ark-code-latest"]],
    ["k", ["ark-code-latest", "kimi-k3"]],
    ["zzz", []],
  ])("text %j offers %j", (text, expected) => {
    expect(matchingOptions(options, text, "glm-5.3", display)).toEqual(expected);
  });

  it("adds a custom entry only for a new text when allowed", () => {
    expect(customEntry(options, " my-model ", true)).toBe("my-model");
    expect(customEntry(options, "GLM-5.3", true)).toBeNull();
    expect(customEntry(options, "my-model", false)).toBeNull();
  });

  const viewport = { width: 1000, height: 800 };
  it.each([
    ["room below", { top: 100, bottom: 130, left: 50, width: 300 }, { top: 135, maxHeight: 248, above: false }],
    ["near the bottom", { top: 700, bottom: 730, left: 50, width: 300 }, { top: 447, maxHeight: 248, above: true }],
    ["little room either way", { top: 60, bottom: 700, left: 50, width: 300 }, { top: 705, maxHeight: 96, above: false }],
    ["more than 159 px below", { top: 500, bottom: 627, left: 50, width: 300 }, { top: 632, maxHeight: 160, above: false }],
  ])("%s", (_, field, expected) => {
    expect(placeList(field, viewport)).toMatchObject(expected);
  });

  it("keeps the list 8 px inside the viewport's sides", () => {
    expect(placeList({ top: 100, bottom: 130, left: -20, width: 2000 }, viewport)).toMatchObject({ left: 8, width: 984 });
  });

  it.each([
    [-1, 3, 1, 0],
    [-1, 3, -1, 2],
    [2, 3, 1, 0],
    [0, 3, -1, 2],
    [0, 0, 1, -1],
  ] as const)("from %s of %s by %s goes to %s", (active, count, step, next) => {
    expect(stepActive(active, count, step)).toBe(next);
  });
});

describe("vision form", () => {
  const vision = (patch: Record<string, unknown>) => record({ vision: { availableModels: [], editable: true, ...patch } });

  it.each([
    ["empty record", {}, { enabled: false, source: "current", provider: "openai", model: "" }, false],
    ["custom by base URL", { baseURL: "https://v.example", provider: "deepseek" }, { source: "custom", provider: "deepseek" }, false],
    ["enabled and authorised", { enabled: true, authorized: true, source: "current", model: "gpt-5" }, { enabled: true, model: "gpt-5" }, true],
    ["managed credential", { usesManagedCredential: true }, { enabled: false }, true],
  ])("rebuilds from %s", (_, patch, form, verified) => {
    const state = rebuildVision(vision(patch));
    expect(state.form).toMatchObject(form);
    expect(state.verified).toBe(verified);
  });

  it.each([
    ["verified models first", {}, { source: "current" }, ["x", "x"], true, ["x"]],
    ["current provider's vision models", {}, { source: "current" }, [], false, ["gpt-5", "gpt-5-mini"]],
    ["managed: the record's models", { usesManagedCredential: true, availableModels: ["m1"] }, { source: "current" }, [], false, ["m1"]],
    ["custom adapter's models", {}, { source: "custom", provider: "token-plan" }, [], false, ["qwen3.8-max"]],
  ] as const)("offers %s", (_, patch, form, models, verified, offered) => {
    const settings = vision(patch);
    const state = rebuildVision(settings);
    expect(offeredVisionModels(settings, { form: { ...state.form, ...form }, models, verified })).toEqual(offered);
  });

  it.each([
    [undefined, "current", "a", true],
    [["a"], "current", "a", true],
    [["a"], "current", "b", false],
    [["a"], "custom", "b", true],
  ] as const)("authorised list %j, source %s, model %s: %s", (authorizedModels, source, model, allowed) => {
    expect(visionModelAuthorized(vision(authorizedModels ? { authorizedModels } : {}).vision, source, model)).toBe(allowed);
  });

  const stored = { source: "custom", provider: "openai", baseURL: "https://api.openai.com/v1", apiKeyConfigured: true };
  it.each([
    ["same route", {}, false, true],
    ["endpoint spelled differently", { baseURL: "https://API.openai.com/v1/" }, false, true],
    ["asked to clear", {}, true, false],
    ["other provider", { provider: "deepseek" }, false, false],
  ])("keepVisionKey: %s", (_, change, clear, kept) => {
    const form = { enabled: true, source: "custom" as const, provider: "openai", model: "gpt-5", baseURL: "https://api.openai.com/v1", ...change };
    expect(keepVisionKey(vision(stored).vision, form, clear)).toBe(kept);
  });
});
