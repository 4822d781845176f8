import { describe, expect, it } from "vitest";
import { coreArguments, coreCatalogues, legacyDictionary, placeholderSet, workspaceCatalogues } from "./catalogue-checks";
import { CoreErrorCatalog, coreErrorRow } from "./core-error-catalog";
import { CoreMessageParameters } from "./core-message-parameters";

const english = {
  ws: Object.entries(workspaceCatalogues.ws.en),
  vg: Object.entries(workspaceCatalogues.vg.en),
  common: Object.entries(workspaceCatalogues.common.en),
};
const legacyEnglish = Object.entries(legacyDictionary.en);
const coreEnglish = Object.entries(coreCatalogues.en);

// Every brace of a text must belong to a "{name}" placeholder.
const strayBraces = (text: string) => /[{}]/.test(text.replace(/\{\w+\}/g, ""));

describe("Workspace catalogues in English", () => {
  it.each([
    ["ws", 1446],
    ["vg", 37],
    ["common", 1],
  ] as const)("%s holds exactly %d keys, all in its namespace", (namespace, count) => {
    const keys = english[namespace].map(([key]) => key);
    expect(keys).toHaveLength(count);
    expect(keys.filter((key) => !key.startsWith(`${namespace}.`))).toEqual([]);
  });

  it("holds 1,484 keys in all, 128 of them with placeholders", () => {
    const all = [...english.ws, ...english.vg, ...english.common];
    expect(all).toHaveLength(1484);
    expect(all.filter(([, text]) => placeholderSet(text!).length > 0)).toHaveLength(128);
  });

  it("has a non-empty text for every key and no other placeholder form", () => {
    const all = [...english.ws, ...english.vg, ...english.common];
    expect(all.filter(([, text]) => typeof text !== "string" || text.trim() === "").map(([key]) => key)).toEqual([]);
    expect(all.filter(([, text]) => strayBraces(text!)).map(([key]) => key)).toEqual([]);
  });
});

describe("the classic interface's dictionary in English", () => {
  it("holds 999 flat camelCase keys that can never be catalogue keys", () => {
    expect(legacyEnglish).toHaveLength(999);
    expect(legacyEnglish.filter(([key]) => !/^[a-z][A-Za-z0-9]*$/.test(key)).map(([key]) => key)).toEqual([]);
    expect(legacyEnglish.filter(([, text]) => typeof text !== "string" || text.trim() === "").map(([key]) => key)).toEqual([]);
  });

  it("has placeholders in exactly nine texts", () => {
    expect(legacyEnglish.filter(([, text]) => placeholderSet(text!).length > 0).map(([key]) => key).sort()).toEqual([
      "engineRestartBlockedMany",
      "externalSessionsTerminalKeySent",
      "groupsAcknowledgeRiskConfirm",
      "presentationLayoutIssueCount",
      "presentationLayoutIssuePage",
      "presentationQualityIssueCount",
      "taskAuthenticationTarget",
      "taskProgressStopNoCheckpoint",
      "taskProgressStopTokenBudget",
    ]);
    expect(placeholderSet(legacyDictionary.en.groupsAcknowledgeRiskConfirm!)).toEqual(["id", "organization", "title"]);
    expect(legacyEnglish.filter(([, text]) => strayBraces(text!)).map(([key]) => key)).toEqual([]);
  });
});

describe("Workspace Core catalogues", () => {
  it("has 102 error rows keyed by their code, with no parameters", () => {
    expect(CoreErrorCatalog).toHaveLength(102);
    expect(new Set(CoreErrorCatalog.map((row) => row.code)).size).toBe(102);
    expect(CoreErrorCatalog.filter((row) => row.key !== `core.error.${row.code}` || row.params.length > 0)).toEqual([]);
    expect(coreErrorRow("unauthorized")?.key).toBe("core.error.unauthorized");
    expect(coreErrorRow("core.error.unauthorized")).toBeUndefined();
  });

  it("holds the 168 keys of the parameter table in English, every error key among them", () => {
    const keys = coreEnglish.map(([key]) => key);
    expect(keys).toHaveLength(168);
    expect(keys.sort()).toEqual(Object.keys(CoreMessageParameters).sort());
    expect(CoreErrorCatalog.filter((row) => !keys.includes(row.key))).toEqual([]);
    const prefixes = keys.map((key) => key.split(".").slice(0, 2).join("."));
    const counts = Object.fromEntries([...new Set(prefixes)].map((prefix) => [prefix, prefixes.filter((p) => p === prefix).length]));
    expect(counts).toEqual({
      "core.error": 102,
      "core.closeout": 40,
      "core.retained": 7,
      "core.created": 3,
      "core.name": 2,
      "core.question": 9,
      "core.location": 5,
    });
  });

  it("gives parameters to exactly four keys, and each English message reads exactly its parameters", () => {
    expect(Object.entries(CoreMessageParameters).filter(([, names]) => names.length > 0)).toEqual([
      ["core.closeout.usage_guard_round_cumulative_model_i_o_tokens_working", ["p1", "p2", "p3"]],
      ["core.created.colleague_named", ["name"]],
      ["core.created.group", ["name"]],
      ["core.question.rename", ["name"]],
    ]);
    expect(
      coreEnglish.filter(([key, message]) => coreArguments(message!).join() !== [...CoreMessageParameters[key]!].sort().join()),
    ).toEqual([]);
  });

  it("uses only text and argument parts, and starts three closing notes with two line breaks", () => {
    expect(coreEnglish.filter(([, message]) => message!.some((part) => part[0] !== "text" && part[0] !== "arg"))).toEqual([]);
    const twoBreaks = coreEnglish.filter(([, message]) => message![0]?.[0] === "text" && message![0][1].startsWith("\n\n"));
    expect(twoBreaks.map(([key]) => key)).toEqual([
      "core.closeout.choose_open_new_session_then_send_a_new_message",
      "core.closeout.check_existing_receipts_and_diagnose_and_resolve_the_error",
      "core.closeout.recorded_results_are_retained_check_existing_receipts_and_the",
    ]);
  });
});
