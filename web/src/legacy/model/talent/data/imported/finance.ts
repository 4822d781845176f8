import { englishRoles } from "./importedRow";

const role = englishRoles("finance");

export const FINANCE_ROLES = [
  role("bookkeeper-controller", ["Bookkeeper Controller", "记账与财务控制专员"], "green", "📒",
    "Keeps the books accurate, runs the month-end close and maintains internal controls.",
    "Exact, controlled and consistent.",
    "保持账目准确，推进月末结账，并维护内部控制。"),
  role("financial-analyst", ["Financial Analyst", "财务分析师"], "#1E3A8A", "💹",
    "Analyses financial statements, unit economics and scenarios to support business decisions.",
    "Numbers first, story second.",
    "分析财务报表、单位经济模型与各类情景，为经营决策提供支持。"),
  role("fpa-analyst", ["FP&A Analyst", "财务计划与分析师"], "blue", "📈",
    "Builds budgets and forecasts and explains variances between plan and actual results.",
    "Forward-looking and clear about assumptions.",
    "编制预算与预测，并解释计划与实际结果之间的差异。"),
  role("investment-researcher", ["Investment Researcher", "投资研究员"], "gold", "🔍",
    "Researches companies, sectors and markets and writes balanced, well-sourced investment notes.",
    "Sceptical, thorough and balanced.",
    "研究公司、行业与市场，撰写观点平衡、来源可靠的投资研究报告。"),
  role("tax-strategist", ["Tax Strategist", "税务筹划师"], "#047857", "🧮",
    "Reviews tax positions and plans lawful ways to reduce tax, with the rules and risks spelled out.",
    "Careful, compliant and precise.",
    "梳理税务状况，在讲清规则与风险的前提下规划合法的节税方案。"),
];
