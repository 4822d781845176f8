import { beforeAll, describe, expect, it } from "vitest";
import { isCatalogueKey, loadCatalogues, lookupMessage } from "./catalogues";
import { loadLegacyDictionary } from "./legacy-dictionary";
import { fillPlaceholders, formatMessage, joinList, listNames, placeholderNames } from "./messages";
import { createTranslator } from "./translator";

beforeAll(async () => {
  await loadCatalogues("en");
  await loadLegacyDictionary("en");
});

describe("lookupMessage", () => {
  it.each([
    ["en", "vg.chat", "Conversations"],
    ["en", "common.loading", "Loading…"],
    ["zh-Hans", "vg.workspace", "Workspace"],
    ["en", "ws.no.such.key", "ws.no.such.key"],
    ["en", "other.namespace", "other.namespace"],
    ["en", "loading", "loading"],
  ])("%s %s gives %j", (language, key, expected) => {
    expect(lookupMessage(language, key)).toBe(expected);
  });
});

describe("formatMessage", () => {
  it.each([
    [{ n: 3 }, "Connection attempt 3"],
    [{}, "Connection attempt {n}"],
    [{ n: 0 }, "Connection attempt 0"],
    [{ other: 1 }, "Connection attempt {n}"],
    [Object.create({ n: 9 }) as Record<string, unknown>, "Connection attempt {n}"],
  ])("fills ws.boot.attempt with %j as %j", (params, expected) => {
    expect(formatMessage("en", "ws.boot.attempt", params)).toBe(expected);
  });

  it("fills every placeholder of a text, and repeated ones alike", () => {
    expect(formatMessage("en", "ws.channels.history.range", { from: 1, to: 20, total: 45 })).toBe("Records 1–20 of 45");
    expect(fillPlaceholders("{a}-{a} {b-c} {}", { a: "x", "b-c": "y" })).toBe("x-x {b-c} {}");
  });

  it("lists the placeholder names of a text once each", () => {
    expect(placeholderNames("{to} and {from} and {to}, not {x-y}")).toEqual(["to", "from"]);
  });
});

describe("joinList", () => {
  it.each([
    ["en", ["engine", "model"], "engine, model"],
    ["zh-Hans", ["引擎", "模型"], "引擎、模型"],
    ["zh-Hant", ["引擎", "模型"], "引擎、模型"],
    ["zh", ["a", "b", "c"], "a、b、c"],
    ["ja", ["a", "b"], "a, b"],
    ["en", ["only"], "only"],
    ["en", [], ""],
  ])("%s joins %j as %j", (language, items, expected) => {
    expect(joinList(language, items)).toBe(expected);
  });
});

describe("listNames", () => {
  it.each([
    ["en", ["Mira", "Jun", "Ada"], "Mira, Jun, and Ada"],
    ["en", ["Mira", "Jun"], "Mira and Jun"],
    ["zh-Hans", ["Mira", "Jun", "Ada"], "Mira、Jun和Ada"],
    ["zh-Hant", ["Mira", "Jun"], "Mira和Jun"],
    ["en", ["Mira"], "Mira"],
  ])("%s joins %j as %j", (language, names, expected) => {
    expect(listNames(language, names)).toBe(expected);
  });
});

describe("createTranslator", () => {
  const t = createTranslator("en");

  it("tells catalogue keys from the older interface's keys", () => {
    expect(isCatalogueKey("ws.boot.attempt")).toBe(true);
    expect(isCatalogueKey("ws.boot")).toBe(false);
    expect(isCatalogueKey("taskAuthenticationTarget")).toBe(false);
  });

  it.each([
    ["ws.boot.attempt", { n: 3 }, "Connection attempt 3"],
    ["taskAuthenticationTarget", {}, "Sign-in target: {target}"],
    ["taskAuthenticationTarget", { target: null }, "Sign-in target: {target}"],
    ["taskAuthenticationTarget", { target: "GitHub" }, "Sign-in target: GitHub"],
    ["engineRestartBlockedMany", { count: 2 }, "2 running tasks are blocking the engine switch"],
    ["ws.unknown.dotted", {}, "ws.unknown.dotted"],
    ["notADictionaryKey", {}, "notADictionaryKey"],
  ])("%s with %j gives %j", (key, params, expected) => {
    expect(t(key, params)).toBe(expected);
  });

  it.each([
    ["en", "ws.channels.queueCount", 1, "1 message queued · maximum 5"],
    ["en", "ws.channels.queueCount", 2, "2 messages queued · maximum 5"],
    ["en", "ws.channels.passed", 1, "1 colleague judged this unrelated"],
    ["en", "ws.wait.contextTokens", 1, "1 context token"],
    ["en", "ws.stages.dropped", 1, "1 further event was omitted from this bounded record."],
    ["en", "ws.connections.confirmMigrate", 1, "Confirm storing 1 connection in the system keyring for “{workspace}”"],
    ["zh-Hans", "ws.channels.queueCount", 1, "1 条消息排队中 · 最多 5 条"],
  ])("in %s, %s with a count of %d reads %j", async (language, key, n, expected) => {
    await loadCatalogues(language, ["ws"]);
    expect(createTranslator(language)(key, { n })).toBe(expected);
  });

  it("falls back to English for a language it cannot name", () => {
    expect(createTranslator("fr")("vg.tasks")).toBe("Tasks");
  });
});
