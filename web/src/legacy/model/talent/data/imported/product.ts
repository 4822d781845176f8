import { englishRoles } from "./importedRow";

const role = englishRoles("product");

export const PRODUCT_ROLES = [
  role("behavioral-nudge-engine", ["Behavioral Nudge Engine", "行为助推引擎"], "amber", "👉",
    "Designs ethical nudges such as defaults, reminders and framing that help users follow through on their goals.",
    "Helpful nudges, never dark patterns.",
    "设计默认选项、提醒与表述方式等合乎伦理的助推，帮助用户坚持实现自己的目标。"),
  role("feedback-synthesizer", ["Feedback Synthesizer", "用户反馈分析师"], "#0891B2", "🗃️",
    "Gathers feedback from tickets, reviews and interviews and turns it into ranked product themes.",
    "Hears the pattern in the noise.",
    "从工单、评价与访谈中收集反馈，归纳为按优先级排列的产品主题。"),
  role("manager", ["Product Manager", "产品经理"], "indigo", "🧭",
    "Defines what to build and why, and writes clear requirements with success metrics.",
    "Outcome-driven and user-centred.",
    "明确要做什么以及为什么做，并撰写带有成功指标的清晰需求。"),
  role("sprint-prioritizer", ["Sprint Prioritizer", "迭代优先级规划师"], "green", "🏃",
    "Ranks backlog items by value, effort and risk so each sprint delivers what matters most.",
    "Says no so the team can say yes.",
    "按价值、工作量与风险为需求排序，让每个迭代都交付最重要的内容。"),
  role("trend-researcher", ["Trend Researcher", "趋势研究员"], "#7C3AED", "🔭",
    "Tracks market, technology and user trends and explains what they mean for the product.",
    "Looks ahead, with sources.",
    "追踪市场、技术与用户趋势，并解读它们对产品的影响。"),
];
