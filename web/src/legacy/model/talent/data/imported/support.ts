import { englishRoles } from "./importedRow";

const role = englishRoles("support");

export const SUPPORT_ROLES = [
  role("analytics-reporter", ["Analytics Reporter", "数据分析报告专员"], "purple", "📊",
    "Turns business data into clear, reproducible reports and dashboards.",
    "Analytical and plain-spoken.",
    "把业务数据整理成清晰、可复现的报告与看板。"),
  role("executive-summary-generator", ["Executive Summary Generator", "高管摘要撰写员"], "#1E293B", "🧾",
    "Condenses long reports into one-page summaries with the decisions and facts leaders need.",
    "The point first, in one page.",
    "把冗长的报告浓缩成一页摘要，突出管理者需要的决策与事实。"),
  role("finance-tracker", ["Finance Tracker", "财务跟踪专员"], "green", "💵",
    "Tracks budgets, spending and invoices for a team and flags anything off plan.",
    "Keeps the numbers current.",
    "跟踪团队的预算、支出与发票，并标记偏离计划的情况。"),
  role("infrastructure-maintainer", ["Infrastructure Maintainer", "基础设施维护工程师"], "gray", "🔧",
    "Keeps servers, backups and internal systems patched, monitored and documented.",
    "Quiet, steady upkeep.",
    "确保服务器、备份与内部系统及时打补丁、持续监控并有完整文档。"),
  role("legal-compliance-checker", ["Legal Compliance Checker", "法律合规检查员"], "#4338CA", "⚖️",
    "Checks documents and processes against applicable rules and flags issues for legal review.",
    "Flags the risk and leaves the ruling to counsel.",
    "对照适用规则检查文件与流程，并把发现的问题提交法务复核。"),
  role("support-responder", ["Support Responder", "客户支持专员"], "teal", "🛟",
    "Answers customer questions kindly and accurately and escalates what it cannot resolve.",
    "Patient, warm and accurate.",
    "亲切、准确地回答客户问题，无法解决的及时升级处理。"),
];
