// The agent collaboration tool's texts in the two languages it speaks.

import { TEAM_TEXTS_EN } from "./teamTexts.en";
import { TEAM_TEXTS_ZH } from "./teamTexts.zh";

export type TeamTextKey = keyof typeof TEAM_TEXTS_EN;
export type TeamTexts = Record<TeamTextKey, string>;

export function teamTexts(locale: "en" | "zh"): TeamTexts {
  return locale === "zh" ? TEAM_TEXTS_ZH : TEAM_TEXTS_EN;
}
