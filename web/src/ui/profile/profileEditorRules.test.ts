import { beforeAll, describe, expect, it } from "vitest";
import { loadCatalogues } from "../../i18n/catalogues";
import { createTranslator } from "../../i18n/translator";
import { editedIdentity, editorFlags, effortAfterModelChange, effortOptions, initialIdentityForm, modelIds, type EditorAgent } from "./profileEditorRules";

const t = createTranslator("en");
beforeAll(() => loadCatalogues("en", ["ws"]));
const colleague: EditorAgent = { ref: "global:mira", name: "mira", owner: "personal", revision: 2, allowedActions: ["edit_profile", "archive"] };
const form = { ...initialIdentityForm(colleague) };
const ENTRIES = [
  { id: "gpt-5", effortLevels: ["low", "medium", "high"] },
  { id: "fixed", effortLevels: [] },
  { id: "gone", available: false, effortLevels: ["low"] },
];

describe("editedIdentity", () => {
  it.each([
    ["seven traits split at mixed commas with an empty part keep the first six", { traits: "a, b，c、d,, e，f、g" }, { traits: ["a", "b", "c", "d", "e", "f"] }],
    ["a character with capitals and a trailing blank is trimmed and lower-cased", { character: "Architect " }, { character: "architect" }],
    ["a three-digit accent is saved as typed", { accent: "#abc" }, { accent: "#abc" }],
    ["a blank name falls back to the agent's name", { name: "   " }, { displayName: "mira" }],
  ])("%s", (_, change, expected) => {
    expect(editedIdentity({ ...form, ...change }, "mira")).toMatchObject(expected);
  });

  it("leaves blank fields and version out", () => {
    expect(editedIdentity({ ...form, name: " Mira ", title: "  ", accent: "" }, "mira")).toEqual({ displayName: "Mira" });
  });
});

describe("editorFlags", () => {
  it.each([
    ["a personal colleague", colleague, { root: false, editable: true, executionEditable: true }],
    ["the main agent", { ...colleague, ref: "main", systemRole: "root_orchestrator" }, { root: true, editable: true, executionEditable: false }],
    ["an organisation's agent", { ...colleague, owner: "organization" }, { root: false, editable: true, executionEditable: false }],
    ["an agent without a revision", { ...colleague, revision: undefined }, { root: false, editable: false, executionEditable: false }],
    ["an agent without edit_profile", { ...colleague, allowedActions: ["archive"] }, { root: false, editable: false, executionEditable: false }],
  ])("%s", (_, agent, flags) => {
    expect(editorFlags(agent)).toEqual(flags);
  });
});

describe("model and effort", () => {
  it("offers the available models and the agent's own, once each", () => {
    expect(modelIds(ENTRIES, "gpt-5")).toEqual(["gpt-5", "fixed"]);
    expect(modelIds(ENTRIES, "legacy-model")).toEqual(["gpt-5", "fixed", "legacy-model"]);
  });

  it.each([
    ["a model listing the effort keeps it", "high", "gpt-5", undefined, "high"],
    ["a model without that effort clears it", "high", "fixed", undefined, ""],
    ["the empty choice follows the default model's levels", "medium", "", "gpt-5", "medium"],
    ["the empty choice without a default clears it", "medium", "", undefined, ""],
  ])("%s", (_, effort, model, defaultModel, kept) => {
    expect(effortAfterModelChange(effort, model, defaultModel, ENTRIES)).toBe(kept);
  });

  it.each([
    ["no levels: the fixed policy", [], "", undefined, ["This model uses a fixed policy"]],
    ["levels with a default", ["medium", "xhigh"], "", "high", ["Follow Space default · High", "Medium", "Very high"]],
    ["levels without a default", ["low"], "", undefined, ["Follow Space default · Model automatic", "Low"]],
    ["a current effort the model does not list", ["low"], "turbo", undefined, ["Follow Space default · Model automatic", "turbo", "Low"]],
  ])("%s", (_, levels, current, defaultEffort, labels) => {
    expect(effortOptions(levels, current, defaultEffort, t).map((option) => option.label)).toEqual(labels);
  });
});
