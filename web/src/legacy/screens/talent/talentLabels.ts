// What the market's cards and dossier say about a blueprint, in one language.

import type { AgentProfile } from "../../../ui/portrait/agentProfile";
import { blueprintCatalogueName, blueprintProfile, blueprintRevision, isCuratedBlueprint, isLocalCatalogueBlueprint, pickLocalized } from "../../model/talent/talent-blueprint";
import { catalogueSource } from "../../model/talent/talentSources";
import type { TalentBlueprint, TalentBudget, TalentLocale, TalentRisk } from "../../model/talent/talentTypes";
import type { TALENT_TEXTS } from "./talentTexts";

export type TalentTexts = (typeof TALENT_TEXTS)["en"];

export function tierLabel(blueprint: TalentBlueprint, texts: TalentTexts): string {
  if (isCuratedBlueprint(blueprint)) return texts.tierTavo;
  return isLocalCatalogueBlueprint(blueprint) ? texts.tierLocal : texts.tierCommunity;
}

export function curationLine(blueprint: TalentBlueprint, texts: TalentTexts): { readonly line: string; readonly note: string } {
  if (isCuratedBlueprint(blueprint)) return { line: texts.curatedLine, note: texts.curatedNote };
  if (isLocalCatalogueBlueprint(blueprint)) return { line: texts.localLine, note: texts.localNote };
  return { line: texts.communityLine, note: texts.communityNote };
}

const RISK_KEYS = { read: "riskRead", write: "riskWrite", elevated: "riskElevated" } as const;
const BUDGET_KEYS = { lean: "budgetLean", standard: "budgetStandard", deep: "budgetDeep" } as const;

export const riskText = (risk: TalentRisk, texts: TalentTexts): string => texts[RISK_KEYS[risk]];
export const budgetText = (budget: TalentBudget, texts: TalentTexts): string => texts[BUDGET_KEYS[budget]];

export function toolsNote(blueprint: TalentBlueprint, texts: TalentTexts): string {
  return `${texts.mayUse}${blueprint.suggestedTools.join(" · ")}${texts.toolsNote}`;
}

export interface SourceRow {
  readonly label: string;
  readonly value: string;
}

export function sourceRows(blueprint: TalentBlueprint, texts: TalentTexts): SourceRow[] {
  const rows: SourceRow[] = [
    // The curation values stay in English in both languages.
    { label: texts.curation, value: isCuratedBlueprint(blueprint) ? "Tavo curated" : "Community" },
    { label: texts.blueprint, value: `v${blueprint.version}` },
    { label: texts.upstream, value: `${blueprintCatalogueName(blueprint)} · ${blueprintRevision(blueprint).slice(0, 7)}` },
    { label: texts.license, value: "MIT" },
  ];
  if (blueprint.localizationSourcePath !== undefined) rows.push({ label: texts.localization, value: catalogueSource("agency-agents-zh").name });
  return rows;
}

export const cardFooter = (hired: boolean, texts: TalentTexts): string => `${hired ? texts.hiredPrefix : ""}${texts.viewDetails}`;

export function cardLabel(blueprint: TalentBlueprint, locale: TalentLocale, texts: TalentTexts): string {
  return `${pickLocalized(blueprint.name, locale)} · ${pickLocalized(blueprint.title, locale)} · ${texts.viewDetails}`;
}

/** The identity a blueprint's portrait is drawn from, as a hired agent would carry it. */
export function blueprintIdentity(blueprint: TalentBlueprint, locale: TalentLocale): AgentProfile {
  return { version: 1, ...blueprintProfile(blueprint, locale), source: "tavo" };
}

export const blueprintPortraitRef = (blueprint: TalentBlueprint): string => `talent:${blueprint.id}`;
