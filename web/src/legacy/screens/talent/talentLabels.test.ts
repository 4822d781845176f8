import { describe, expect, it } from "vitest";
import { talentCatalogue } from "../../model/talent/talentCatalogue";
import type { TalentBlueprint } from "../../model/talent/talentTypes";
import { budgetText, cardFooter, cardLabel, curationLine, riskText, sourceRows, tierLabel, toolsNote } from "./talentLabels";
import { TALENT_TEXTS } from "./talentTexts";

const byId = (id: string): TalentBlueprint => talentCatalogue.find((blueprint) => blueprint.id === id)!;
const LEDGER = byId("agency-agents/finance/bookkeeper-controller");
const ANTHROPOLOGIST = byId("agency-agents/academic/anthropologist");
const CEO = byId("agency-agents-zh/company/chief-executive-officer");
const { en, zh } = TALENT_TEXTS;

describe("card and dossier labels", () => {
  it.each([
    ["a curated blueprint", LEDGER, "TAVO", "TAVO", "Tavo curated"],
    ["a converted community entry", ANTHROPOLOGIST, "COMMUNITY", "社区", "Community import"],
    ["a converted Chinese-catalogue entry", CEO, "LOCAL", "本土", "China-specific role"],
  ])("%s", (_, blueprint, english, chinese, curation) => {
    expect([tierLabel(blueprint, en), tierLabel(blueprint, zh)]).toEqual([english, chinese]);
    expect(curationLine(blueprint, en).line).toBe(curation);
  });

  it.each([
    ["read", "Read-oriented", "以读取为主"],
    ["write", "May request edits", "可能申请编辑"],
    ["elevated", "May request elevated actions", "可能申请高权限操作"],
  ] as const)("risk %s", (risk, english, chinese) => {
    expect([riskText(risk, en), riskText(risk, zh)]).toEqual([english, chinese]);
  });

  it.each([
    ["lean", "Lean", "轻量"],
    ["standard", "Standard", "标准"],
    ["deep", "Deep work", "深度"],
  ] as const)("budget %s", (budget, english, chinese) => {
    expect([budgetText(budget, en), budgetText(budget, zh)]).toEqual([english, chinese]);
  });

  it("the tools note lists the suggestions and grants nothing", () => {
    expect(toolsNote(LEDGER, en)).toBe("May use: read_file · write_file. These are suggestions; hiring grants nothing automatically.");
    expect(toolsNote(LEDGER, zh)).toBe("可能使用：read_file · write_file。这些只是建议，雇佣不会自动授权。");
  });

  it.each([
    ["with a localisation path", ANTHROPOLOGIST, ["Curation", "Blueprint", "Upstream", "License", "Chinese localization"], "Community"],
    ["from the Chinese catalogue, without one", CEO, ["Curation", "Blueprint", "Upstream", "License"], "Community"],
  ])("source rows %s", (_, blueprint, labels, curation) => {
    const rows = sourceRows(blueprint, en);
    expect(rows.map((row) => row.label)).toEqual(labels);
    expect(rows[0]!.value).toBe(curation);
    expect(rows[1]!.value).toBe("v1.0.0");
    expect(rows[2]!.value).toMatch(/^Agency Agents( 中文版)? · [0-9a-f]{7}$/);
    expect(rows.at(-1)!.value).toBe(labels.length === 5 ? "Agency Agents 中文版" : "MIT");
  });

  it("the curation value stays in English in Chinese", () => {
    expect(sourceRows(LEDGER, zh)[0]).toEqual({ label: "策展", value: "Tavo curated" });
  });

  it.each([
    [false, "en", "View details"],
    [true, "en", "Hired · View details"],
    [true, "zh", "已入职 · 查看详情"],
  ] as const)("a card hired=%s in %s reads %s", (hired, locale, footer) => {
    expect(cardFooter(hired, TALENT_TEXTS[locale])).toBe(footer);
  });

  it("a card is labelled by name, title and the action", () => {
    expect(cardLabel(LEDGER, "en", en)).toBe("Ledger · Bookkeeper & Controller · View details");
    expect(cardLabel(LEDGER, "zh", zh)).toBe("账衡 · 记账与财务控制专员 · 查看详情");
  });
});
