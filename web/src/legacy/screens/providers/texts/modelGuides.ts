// What the picker shows for a model: the guide's name and hint line for the
// Coding Plan, else the id and the plan's hint.

import type { WindowLocale } from "../../../model/window/LegacyWindowModel";
import { GUIDES_EN, type ModelGuideText } from "./modelGuidesEn";
import { GUIDES_ZH } from "./modelGuidesZh";
import { modelHint } from "./modelHints";

const GUIDED_PLAN = "volcengine-coding-plan";

export function modelGuide(plan: string, model: string, locale: WindowLocale): ModelGuideText | null {
  if (plan !== GUIDED_PLAN) return null;
  return (locale === "zh" ? GUIDES_ZH : GUIDES_EN)[model.trim()] ?? null;
}

export const formatModel = (plan: string, locale: WindowLocale) => (model: string) => modelGuide(plan, model, locale)?.name ?? model;

export const describeModel = (plan: string, locale: WindowLocale) => (model: string) => modelGuide(plan, model, locale)?.hint ?? modelHint(plan, model, locale);
