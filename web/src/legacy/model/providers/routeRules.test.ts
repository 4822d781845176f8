import { describe, expect, it } from "vitest";
import { movedFallback } from "./fallbackOrder";
import { enrollmentAddressAllowed, freshEnterpriseId, freshId, freshPersonalId, hostSlug, isValidConnectionId, keepKey, modelAllowed, normaliseBaseURL, redactSecret, routeKey, routeLocked, slugOf } from "./routeRules";
import { record } from "./testRecords";

describe("route keys", () => {
  it.each([
    ["", ""],
    ["  https://API.Example.com/v1///  ", "https://api.example.com/v1"],
    ["https://api.example.com/", "https://api.example.com"],
    ["http://127.0.0.1:11434/v1/", "http://127.0.0.1:11434/v1"],
    ["not a url/", "invalid:not a url"],
  ])("normalises %j to %j", (given, normalised) => {
    expect(normaliseBaseURL(given)).toBe(normalised);
  });

  it("joins provider, endpoint and trimmed model with NUL", () => {
    expect(routeKey("openai", "https://A.example/v1/", " gpt-5 ")).toBe("openai\u0000https://a.example/v1\u0000gpt-5");
  });
});

describe("connection ids", () => {
  const withLabels = (...ids: string[]) => record({ connections: ids.map((id) => ({ id, provider: "deepseek" })) });

  it.each([
    ["DeepSeek work account", [], "deepseek-work-account"],
    ["DeepSeek work account", ["deepseek-work-account"], "deepseek-work-account-2"],
    ["deepseek", ["deepseek", "deepseek-2"], "deepseek-3"],
    ["", [], "personal-model"],
    ["personal", [], "personal-2"],
  ])("seeds %j with %j taken to %j", (seed, taken, id) => {
    expect(freshPersonalId(seed, withLabels(...taken), [])).toBe(id);
  });

  it("never reuses an enterprise id", () => {
    expect(freshPersonalId("acme", withLabels(), ["acme"])).toBe("acme-2");
  });

  it("a Chinese-only label has no slug, so the page seeds with the provider id", () => {
    expect(slugOf("深度求索工作账号")).toBe("");
  });

  it("keeps suffixed ids within 64 and falls back to a time stamp after 999", () => {
    const long = "a".repeat(70);
    const stem = "a".repeat(64);
    expect(freshId(long, "x", new Set([stem]))).toBe(`${"a".repeat(62)}-2`);
    const all = new Set([stem, ...Array.from({ length: 998 }, (_, index) => `${stem.slice(0, 64 - `-${index + 2}`.length)}-${index + 2}`)]);
    expect(freshId(long, "x", all, () => 36 ** 3)).toBe(`${"a".repeat(54)}-1000`);
  });

  it.each([
    ["work", true],
    ["a.b_c-d", true],
    ["personal", false],
    ["-x", false],
    ["", false],
    ["a".repeat(65), false],
    ["has space", false],
  ])("%j valid: %s", (id, valid) => {
    expect(isValidConnectionId(id)).toBe(valid);
  });

  it.each([
    ["https://control.Acme.example:8443/x", "control.acme.example"],
    ["not an address", ""],
  ])("host slug of %j is %j", (address, slug) => {
    expect(hostSlug(address)).toBe(slug);
  });

  it("re-enrolment may keep its own id", () => {
    expect(freshEnterpriseId("acme", ["acme", "other"], "acme")).toBe("acme");
    expect(freshEnterpriseId("", ["enterprise"], null)).toBe("enterprise-2");
  });
});

describe("route rules", () => {
  const personal = { profileId: "personal", provider: "openai", baseURL: "https://api.openai.com/v1", keyConfigured: true };
  const openai = record().providers.find((entry) => entry.id === "openai");

  it.each([
    ["same route", {}, { provider: "openai", baseURL: "" }, true],
    ["same route, endpoint spelled differently", {}, { provider: "openai", baseURL: "https://API.openai.com/v1/" }, true],
    ["other endpoint", {}, { provider: "openai", baseURL: "https://proxy.example/v1" }, false],
    ["other provider", {}, { provider: "deepseek", baseURL: "" }, false],
    ["not the personal profile", { profileId: "main" }, { provider: "openai", baseURL: "" }, false],
    ["no stored key", { keyConfigured: false }, { provider: "openai", baseURL: "" }, false],
  ])("keepKey: %s", (_, current, draft, kept) => {
    expect(keepKey(record({}, { ...personal, ...current }).current, draft, openai)).toBe(kept);
  });

  it.each([
    [{}, false],
    [{ environmentOverride: true }, true],
    [{ profileSource: "flag" }, true],
    [{ profileSource: "env" }, true],
    [{ profileSource: "pin" }, true],
    [{ profileSource: "global" }, false],
  ])("routeLocked for %j is %s", (current, locked) => {
    expect(routeLocked(record({}, current).current)).toBe(locked);
  });

  it.each([
    ["no options", [], "x", false, "openai", [], true],
    ["listed", ["a"], "a", false, "openai", [], true],
    ["custom, unverified", ["a"], "b", false, "openai", [], false],
    ["custom, verified", ["a"], "b", true, "openai", ["a"], true],
    ["plan, verified but not listed", ["a"], "b", true, "token-plan", ["a"], false],
    ["plan, verified, test listed nothing", ["a"], "b", true, "token-plan", [], true],
  ])("model allowed: %s", (_, options, model, verified, provider, live, allowed) => {
    expect(modelAllowed(options, model, verified, provider, live)).toBe(allowed);
  });
});

describe("fallback order", () => {
  it.each([
    [["a", "b", "c"], "b", "earlier", ["b", "a", "c"]],
    [["a", "b", "c"], "b", "later", ["a", "c", "b"]],
    [["a", "b", "c"], "a", "earlier", null],
    [["a", "b", "c"], "c", "later", null],
    [["a", "b", "c"], "b", "disable", ["a", "c"]],
    [["a", "b", "c"], "d", "enable", ["a", "b", "c", "d"]],
    [["a", "b", "c", "d"], "e", "enable", null],
  ] as const)("%j: %s %s gives %j", (order, id, move, next) => {
    expect(movedFallback(order, id, move)).toEqual(next);
  });
});

describe("secrets", () => {
  it.each([
    ["https://control.example.com", true],
    ["http://localhost:8080", true],
    ["http://127.0.0.1:9", true],
    ["http://[::1]:9", true],
    ["http://control.example.com", false],
    ["http://localhost.example.com", false],
    ["ftp://control.example.com", false],
    ["control.example.com", false],
  ])("enrolment to %j allowed: %s", (address, allowed) => {
    expect(enrollmentAddressAllowed(address)).toBe(allowed);
  });

  it("replaces every occurrence of the secret", () => {
    expect(redactSecret("key sk-1 rejected (sk-1)", "sk-1")).toBe("key [redacted] rejected ([redacted])");
    expect(redactSecret("nothing typed", "")).toBe("nothing typed");
  });
});
