import { describe, expect, it } from "vitest";
import {
  blueprintAvatar,
  blueprintCatalogueName,
  blueprintInstructions,
  blueprintLicenceText,
  blueprintLocalizationUrl,
  blueprintProfile,
  blueprintProvenance,
  blueprintRevision,
  blueprintSourceUrl,
  isCuratedBlueprint,
  isLocalCatalogueBlueprint,
} from "./talent-blueprint";
import { talentCatalogue } from "./talentCatalogue";
import type { TalentBlueprint } from "./talentTypes";

const byId = (id: string): TalentBlueprint => talentCatalogue.find((blueprint) => blueprint.id === id)!;
const ledger = byId("agency-agents/finance/bookkeeper-controller");
const anthropologist = byId("agency-agents/academic/anthropologist");
const ceo = byId("agency-agents-zh/company/chief-executive-officer");
const { english, chinese } = __TAVO_TALENT_CATALOGUES__;

const MIT_OPENING = "Permission is hereby granted, free of charge, to any person obtaining a copy";
const literal = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
// The heading, the catalogue's own holders, then the standard terms.
const licence = (holders: readonly string[]) => expect.stringMatching(new RegExp(`^${literal(["MIT License", "", ...holders, "", MIT_OPENING].join("\n"))}`));

describe("blueprintInstructions", () => {
  it("briefs Ledger in English with its mission, the working contract and its quality bar", () => {
    const lines = blueprintInstructions(ledger).split("\n");
    expect(lines.slice(0, 3)).toEqual([
      "You are Ledger, the Bookkeeper & Controller.",
      "Own accounting analysis and close preparation while preserving source evidence and requiring human approval for every ledger mutation or filing.",
      "Working contract:",
    ]);
    expect(lines).toHaveLength(14);
    expect(lines.slice(-5)).toEqual([
      "Role-specific quality bar:",
      "- Tie every figure to an identified source.",
      "- Never post or adjust a ledger without approval.",
      "- Keep forecasts separate from accounting facts.",
      "Communicate in the user's language and keep status updates concise while work is ongoing.",
    ]);
  });

  it("carries a converted blueprint's working style in its mission", () => {
    expect(blueprintInstructions(anthropologist).split("\n")[1]).toMatch(/\. Working style: .+\.$/);
  });
});

describe("blueprintLicenceText", () => {
  it.each([
    ["a curated blueprint: the English catalogue's notice", ledger, [english.copyrightLines]],
    ["a Chinese-edition blueprint: the Chinese edition's notice", ceo, [chinese.copyrightLines]],
  ])("%s", (_case, blueprint, [holders]) => {
    const text = blueprintLicenceText(blueprint);
    expect(text).toEqual(licence(holders!));
    expect(text).not.toContain("--- Chinese localization ---");
    expect(text.trimEnd().endsWith("SOFTWARE.")).toBe(true);
  });

  it("a localised blueprint: both notices, the English first", () => {
    const [first, second, ...rest] = blueprintLicenceText(anthropologist).split("\n\n--- Chinese localization ---\n\n");
    expect(rest).toEqual([]);
    expect(first).toEqual(licence(english.copyrightLines));
    expect(second).toEqual(licence(chinese.copyrightLines));
  });
});

describe("blueprintProvenance", () => {
  it.each([
    ["curated", ledger, "Tavo · curated from Agency Agents", english],
    ["an English community import", anthropologist, "Agency Agents · community import via Tavo", english],
    ["a Chinese-edition import", ceo, "Agency Agents 中文版 · community import via Tavo", chinese],
  ])("names the publisher of %s and pins its catalogue's revision", (_case, blueprint, publisher, source) => {
    expect(blueprintProvenance(blueprint)).toEqual({
      id: blueprint.id,
      version: "1.0.0",
      publisher,
      source: `${source.baseUrl}/blob/${source.revision}/${blueprint.sourcePath}`,
      sourceRevision: source.revision,
      license: "MIT",
    });
  });
});

describe("catalogue identification", () => {
  it("addresses the source file at the pinned revision", () => {
    expect(blueprintSourceUrl(ledger)).toBe(`${english.baseUrl}/blob/${english.revision}/finance/finance-bookkeeper-controller.md`);
    expect(blueprintSourceUrl(ceo)).toBe(`${chinese.baseUrl}/blob/${chinese.revision}/company/company-chief-executive-officer.md`);
  });

  it("addresses a localisation in the Chinese edition, and only when there is one", () => {
    expect(blueprintLocalizationUrl(anthropologist)).toBe(`${chinese.baseUrl}/blob/${chinese.revision}/academic/academic-anthropologist.md`);
    expect(blueprintLocalizationUrl(ledger)).toBeUndefined();
    expect(blueprintLocalizationUrl(ceo)).toBeUndefined();
  });

  it.each([
    [ledger, true, false, "Agency Agents", english.revision],
    [anthropologist, false, false, "Agency Agents", english.revision],
    [ceo, false, true, "Agency Agents 中文版", chinese.revision],
  ])("tells the curation and catalogue of %#", (blueprint, curated, local, name, revision) => {
    expect([isCuratedBlueprint(blueprint), isLocalCatalogueBlueprint(blueprint), blueprintCatalogueName(blueprint), blueprintRevision(blueprint)]).toEqual([
      curated,
      local,
      name,
      revision,
    ]);
  });

  it("counts a blueprint without a catalogue as the English one", () => {
    const { sourceCatalog: _dropped, ...withoutCatalogue } = anthropologist;
    expect(blueprintCatalogueName(withoutCatalogue)).toBe("Agency Agents");
  });
});

describe("blueprintProfile", () => {
  it("picks the Chinese texts and keeps the portrait fields", () => {
    expect(blueprintProfile(ledger, "zh")).toEqual({
      displayName: "账衡",
      title: "记账与财务控制专员",
      bio: "核对账目、推进月结，并让财务控制保持可审计。",
      traits: ["精确", "重内控", "稳定"],
      emoji: "📒",
      avatar: "/avatars/talent/ledger-v1.webp",
      accent: "#3f9965",
      character: "financial-controller",
    });
  });

  it("gives a blueprint without its own portrait the one named after its username", () => {
    expect(blueprintAvatar(anthropologist)).toBe("/avatars/talent/v2/anthropologist.webp");
    expect(blueprintProfile(anthropologist, "en")).toMatchObject({ displayName: "Anthropologist", avatar: "/avatars/talent/v2/anthropologist.webp" });
  });
});
