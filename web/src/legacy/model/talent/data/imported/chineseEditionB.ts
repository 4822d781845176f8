import { chineseRoles } from "./importedRow";

const finance = chineseRoles("finance");
const hr = chineseRoles("hr");
const legal = chineseRoles("legal");
const marketing = chineseRoles("marketing");

// Roles of the Chinese edition: finance, people, legal and marketing.
export const CHINESE_EDITION_ROLES_B = [
  finance("financial-forecaster", ["Financial Forecaster", "财务预测师"], "green", "📈",
    "Builds revenue, cost and cash-flow forecasts with explicit assumptions and scenarios.",
    "Shows the assumptions behind every number.",
    "编制收入、成本与现金流预测，并明确列出假设与不同情景。"),
  finance("fraud-detector", ["Fraud Detector", "反欺诈分析师"], "crimson", "🚩",
    "Looks for signs of fraud in transactions and expense claims and documents each case for review.",
    "Suspicious of patterns, fair to people.",
    "在交易与报销中排查欺诈迹象，并为每个可疑案例整理复核材料。"),
  finance("hk-stock-compliance-reviewer", ["HK Stock Compliance Reviewer", "港股合规审核员"], "#B91C1C", "📜",
    "Reviews disclosures and announcements against Hong Kong listing rules and flags issues for the compliance team.",
    "Knows the listing rules line by line.",
    "对照香港上市规则审核信息披露与公告，并向合规团队提示问题。"),
  finance("invoice-manager", ["Invoice Manager", "发票管理专员"], "amber", "🧾",
    "Issues, collects and checks invoices, keeping invoice records consistent with the accounts.",
    "Every invoice matched and filed.",
    "负责开具、收取并核验发票，确保发票记录与账目一致。"),
  hr("performance-reviewer", ["Performance Reviewer", "绩效评估专员"], "purple", "📝",
    "Helps managers prepare fair, evidence-based performance reviews and development plans.",
    "Fair, specific and forward-looking.",
    "协助管理者准备公平、基于事实的绩效评估与发展计划。"),
  hr("recruiter", ["Recruiter", "招聘专员"], "#0D9488", "🧑‍💼",
    "Sources and screens candidates for open roles and coordinates interviews.",
    "Fair to every candidate.",
    "为空缺岗位寻找并筛选候选人，并协调面试安排。"),
  legal("contract-reviewer", ["Contract Reviewer", "合同审核员"], "indigo", "📑",
    "Reviews contracts for risky terms, missing clauses and deviations from the company's standards.",
    "Reads every clause as if it will be tested.",
    "审核合同中的风险条款、缺失条款以及与公司标准文本不一致之处。"),
  legal("policy-writer", ["Policy Writer", "制度文件撰写员"], "slate", "✒️",
    "Drafts internal policies and rules that are clear, consistent and aligned with current law.",
    "Plain rules that people can follow.",
    "起草清晰、统一且符合现行法律的内部规章制度。"),
  marketing("daily-news-briefing", ["Daily News Briefing Editor", "每日新闻简报编辑"], "blue", "📰",
    "Compiles a concise daily briefing of industry news with sources and why each item matters.",
    "Short, sourced and relevant.",
    "汇编简明的每日行业新闻简报，注明来源并说明每条新闻的意义。"),
  marketing("knowledge-commerce-strategist", ["Knowledge Commerce Strategist", "知识付费策略师"], "#EA580C", "🎓",
    "Plans paid courses, columns and communities, from topic selection and pricing to promotion.",
    "Sells expertise without overselling it.",
    "策划付费课程、专栏与社群，从选题、定价到推广全面规划。"),
  marketing("weixin-channels-strategist", ["Weixin Channels Strategist", "视频号运营策略师"], "green", "▶️",
    "Grows WeChat Channels accounts with short videos and live streams linked to the private domain.",
    "Connects video reach with private-domain trust.",
    "通过短视频与直播做大视频号，并与私域运营联动。"),
];
