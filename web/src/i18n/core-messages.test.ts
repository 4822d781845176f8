import { beforeAll, describe, expect, it } from "vitest";
import { INVALID_PARAMETERS_MESSAGE, errorMessageFor, formatCoreMessage, loadCoreMessages } from "./core-messages";
import { renderCoreMessage, type CoreMessage } from "./core-message-parts";

beforeAll(async () => {
  await Promise.all([loadCoreMessages("zh-Hans"), loadCoreMessages("zh-Hant")]);
});

describe("formatCoreMessage", () => {
  it.each([
    ["core.created.group", "en", { name: "Design" }, "Created group Design."],
    ["core.created.group", "en", { name: 7 }, "Created group 7."],
    ["core.name.workspace", "en", {}, "My workspace"],
    ["core.error.unauthorized", "en", {}, "The local connection could not be verified. Reconnect to Tavo."],
    // Traditional Chinese holds only location names; errors show in English
    ["core.error.unauthorized", "zh-Hant", {}, "The local connection could not be verified. Reconnect to Tavo."],
    ["core.error.unauthorized", "fr", {}, "The local connection could not be verified. Reconnect to Tavo."],
    [
      "core.closeout.usage_guard_round_cumulative_model_i_o_tokens_working",
      "en",
      { p1: 4, p2: "12,000", p3: 3 },
      "Usage guard: round 4, cumulative model I/O 12,000 tokens, 3 working rounds without verified progress.",
    ],
    ["core.no.such.key", "en", {}, "core.no.such.key"],
    ["core.no.such.key", "en", { anything: 1 }, "core.no.such.key"],
  ])("%s in %s with %j gives %j", (key, language, params, expected) => {
    expect(formatCoreMessage(key, language, params)).toBe(expected);
  });

  it.each([
    ["missing", {}],
    ["extra", { name: "Design", colour: "red" }],
    ["extra on a key without parameters", { name: "x" }, "core.name.workspace"],
    ["null", { name: null }],
    ["object", { name: { first: "A" } }],
    ["boolean", { name: true }],
    ["not finite", { name: Number.POSITIVE_INFINITY }],
    ["NaN", { name: Number.NaN }],
  ])("refuses %s parameters", (_label, params, key = "core.created.group") => {
    expect(() => formatCoreMessage(key, "en", params)).toThrow(INVALID_PARAMETERS_MESSAGE);
  });

  it("takes parameters only as own properties", () => {
    const inherited = Object.create({ name: "Design" }) as Record<string, unknown>;
    expect(() => formatCoreMessage("core.created.group", "en", inherited)).toThrow(INVALID_PARAMETERS_MESSAGE);
  });
});

describe("errorMessageFor", () => {
  it.each([
    ["core.error.workspace_required", "Choose a workspace before continuing."],
    ["Error: core.error.workspace_required", "Choose a workspace before continuing."],
    ["Error: Error: core.error.workspace_required", undefined],
    ["core.error.not_a_code", undefined],
    ["core.created.group", undefined],
    ["workspace_required", undefined],
    ["Something broke", undefined],
  ])("%j gives %j", (text, expected) => {
    expect(errorMessageFor(text, "en")).toBe(expected);
  });
});

describe("compiled message parts", () => {
  const plural: CoreMessage = [
    ["plural", "n", { "=0": [["text", "none"]], one: [["pound"], ["text", " file"]], other: [["pound"], ["text", " files"]] }],
  ];
  const ordinal: CoreMessage = [
    ["selectordinal", "n", { one: [["pound"], ["text", "st"]], two: [["pound"], ["text", "nd"]], few: [["pound"], ["text", "rd"]], other: [["pound"], ["text", "th"]] }],
  ];

  it.each([
    ["text", [["text", "plain"]], {}, "plain"],
    ["arg", [["text", "Hi "], ["arg", "who"]], { who: "Ada" }, "Hi Ada"],
    ["number", [["number", "n"]], { n: 1234.5 }, "1,234.5"],
    ["integer number", [["number", "n", "integer"]], { n: 1234.5 }, "1,235"],
    ["select", [["select", "kind", { group: [["text", "a group"]], other: [["text", "a colleague"]] }]], { kind: "group" }, "a group"],
    ["select other", [["select", "kind", { group: [["text", "a group"]], other: [["text", "a colleague"]] }]], { kind: "x" }, "a colleague"],
    ["pound outside plural", [["pound"]], {}, "#"],
    ["nested", [["plural", "n", { other: [["select", "s", { a: [["pound"], ["text", "a"]], other: [] }]] }]], { n: 2, s: "a" }, "2a"],
  ] as const)("%s", (_kind, parts, values, expected) => {
    expect(renderCoreMessage(parts as CoreMessage, "en", values)).toBe(expected);
  });

  it.each([
    ["en", 0, "none"],
    ["en", 1, "1 file"],
    ["en", 5, "5 files"],
    ["en", 1000, "1,000 files"],
    ["zh-Hans", 0, "none"],
    ["zh-Hans", 1, "1 files"],
    ["zh-Hant", 2, "2 files"],
  ])("plural in %s for %d gives %j", (language, n, expected) => {
    expect(renderCoreMessage(plural, language, { n })).toBe(expected);
  });

  it.each([
    ["en", 1, "1st"],
    ["en", 2, "2nd"],
    ["en", 3, "3rd"],
    ["en", 4, "4th"],
    ["en", 11, "11th"],
    ["en", 22, "22nd"],
    ["zh-Hans", 1, "1th"],
    ["zh-Hant", 3, "3th"],
  ])("selectordinal in %s for %d gives %j", (language, n, expected) => {
    expect(renderCoreMessage(ordinal, language, { n })).toBe(expected);
  });

  it.each([
    ["en", "short", "1/2/24"],
    ["en", undefined, "Jan 2, 2024"],
    ["en", "long", "January 2, 2024"],
    ["zh-Hans", "long", "2024年1月2日"],
  ] as const)("date in %s with style %s", (language, style, expected) => {
    const parts: CoreMessage = [style ? ["date", "at", style] : ["date", "at"]];
    // midday UTC falls on the same date in every usual time zone
    expect(renderCoreMessage(parts, language, { at: Date.UTC(2024, 0, 2, 12) })).toBe(expected);
  });

  it("formats times and leaves an unreadable date as written", () => {
    expect(renderCoreMessage([["time", "at", "short"]], "en", { at: Date.UTC(2024, 0, 2, 12) })).toMatch(/^\d{1,2}:\d{2}\s?[AP]M$/);
    expect(renderCoreMessage([["date", "at"]], "en", { at: "not a date" })).toBe("not a date");
  });
});
