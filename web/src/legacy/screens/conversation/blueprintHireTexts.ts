// The hiring dialog's texts for a hire from a talent blueprint, and its way
// into the market.

import type { LocalTexts } from "../../model/window/localTexts";

type BlueprintHireTextKey = "eyebrow" | "onboard" | "lead" | "versioned" | "noGrants" | "inspiration";

export const BLUEPRINT_HIRE_TEXTS: LocalTexts<BlueprintHireTextKey> = {
  en: {
    eyebrow: "PERSONAL · BLUEPRINT ONBOARDING",
    onboard: "Onboard ",
    lead: "The blueprint is a starting point. Adjust the username, public profile, and private brief before hiring.",
    versioned: "Versioned talent blueprint",
    noGrants: "No automatic tool grants",
    inspiration: "Need inspiration? Browse role suggestions",
  },
  zh: {
    eyebrow: "个人 · 蓝图入职",
    onboard: "入职：",
    lead: "蓝图只是起点。雇佣前可以调整用户名、公开资料和私人工作说明。",
    versioned: "带版本的人才蓝图",
    noGrants: "不会自动授予工具权限",
    inspiration: "需要灵感？浏览岗位建议",
  },
};
