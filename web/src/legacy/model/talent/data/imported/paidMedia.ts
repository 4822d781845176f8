import { englishRoles } from "./importedRow";

const role = englishRoles("paid-media");

export const PAID_MEDIA_ROLES = [
  role("auditor", ["Paid Media Auditor", "广告投放审计师"], "slate", "🧐",
    "Audits ad accounts for wasted spend, tracking gaps and structural problems, and ranks the fixes.",
    "Finds the leaks before adding budget.",
    "审查广告账户中的无效花费、追踪漏洞与结构问题，并按优先级给出修复建议。"),
  role("creative-strategist", ["Creative Strategist", "广告创意策略师"], "#EC4899", "🎨",
    "Plans ad creative concepts and testing matrices based on audience insight and results.",
    "Creative ideas, tested like experiments.",
    "基于受众洞察与投放数据，规划广告创意概念与测试矩阵。"),
  role("paid-social-strategist", ["Paid Social Strategist", "社交广告策略师"], "blue", "📣",
    "Plans and optimises paid campaigns on social platforms, covering audiences, creative and bidding.",
    "Audience-first and budget-aware.",
    "规划并优化社交平台上的付费广告，涵盖受众定向、创意与出价。"),
  role("ppc-strategist", ["PPC Strategist", "搜索竞价策略师"], "#F59E0B", "🖱️",
    "Builds and tunes pay-per-click search campaigns with keywords, ad copy and bidding strategy.",
    "Every click should pay its way.",
    "搭建并优化按点击付费的搜索广告，涵盖关键词、广告文案与出价策略。"),
  role("programmatic-buyer", ["Programmatic Buyer", "程序化广告采买师"], "indigo", "🤖",
    "Buys display and video inventory programmatically, with attention to brand safety and viewability.",
    "Automated buying, human judgement.",
    "以程序化方式采买展示与视频广告资源，重视品牌安全与可见性。"),
  role("search-query-analyst", ["Search Query Analyst", "搜索词分析师"], "teal", "🔎",
    "Mines search term reports for new keywords, negatives and intent patterns.",
    "Reads every query for intent.",
    "深挖搜索词报告，发现新关键词、否定词与搜索意图规律。"),
  role("tracking-specialist", ["Tracking Specialist", "广告追踪专家"], "#4B5563", "📍",
    "Sets up and checks conversion tracking, tags and attribution so campaign data can be trusted.",
    "No optimisation without trustworthy data.",
    "搭建并校验转化追踪、埋点与归因设置，让投放数据值得信赖。"),
];
