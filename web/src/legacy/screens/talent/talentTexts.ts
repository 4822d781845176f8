// The talent market's own texts, in both interface languages.

import type { LocalTexts } from "../../model/window/localTexts";

type TalentTextKey =
  | "brand"
  | "eyebrow"
  | "title"
  | "lead"
  | "badge"
  | "customHire"
  | "close"
  | "searchLabel"
  | "searchPlaceholder"
  | "clearSearch"
  | "departments"
  | "roster"
  | "candidates"
  | "rosterHint"
  | "loadMore"
  | "remaining"
  | "emptyTitle"
  | "emptyHint"
  | "viewDetails"
  | "hiredPrefix"
  | "tierTavo"
  | "tierLocal"
  | "tierCommunity"
  | "dossier"
  | "closeDossier"
  | "stampHired"
  | "stampAvailable"
  | "curatedLine"
  | "curatedNote"
  | "localLine"
  | "localNote"
  | "communityLine"
  | "communityNote"
  | "capabilityFile"
  | "readyFor"
  | "hiringBoundary"
  | "toolRisk"
  | "riskRead"
  | "riskWrite"
  | "riskElevated"
  | "budgetProfile"
  | "budgetLean"
  | "budgetStandard"
  | "budgetDeep"
  | "mayUse"
  | "toolsNote"
  | "sourceVersion"
  | "curation"
  | "blueprint"
  | "upstream"
  | "license"
  | "localization"
  | "licenceNotice"
  | "hireFooter"
  | "hire"
  | "alreadyHired"
  | "opening";

export const TALENT_TEXTS: LocalTexts<TalentTextKey> = {
  en: {
    brand: "Tavo Talent Bureau",
    eyebrow: "TAVO CAMPUS · TALENT BUREAU",
    title: "Talent Bureau",
    lead: "Explore capabilities and boundaries before hiring. Browsing grants no tool permissions.",
    badge: "Local curated catalog",
    customHire: "Custom hire",
    close: "Close Talent Bureau",
    searchLabel: "Search candidates",
    searchPlaceholder: "Try: ship a frontend, review code, integrate Feishu…",
    clearSearch: "Clear search",
    departments: "Departments",
    roster: "Candidate roster",
    candidates: "{n} candidates",
    rosterHint: "View details first; selecting a card does not hire",
    loadMore: "Load more",
    remaining: "{n} remaining",
    emptyTitle: "No matching talent yet",
    emptyHint: "Try a different outcome, or create a custom role.",
    viewDetails: "View details",
    hiredPrefix: "Hired · ",
    tierTavo: "TAVO",
    tierLocal: "LOCAL",
    tierCommunity: "COMMUNITY",
    dossier: "Candidate details",
    closeDossier: "Close candidate details",
    stampHired: "HIRED",
    stampAvailable: "AVAILABLE",
    curatedLine: "Tavo curated",
    curatedNote: "Adapted for Tavo ownership, permission boundaries, and verification.",
    localLine: "China-specific role",
    localNote: "From the Chinese community catalog; semantically deduplicated and baseline safety adapted, with specialist evaluation pending.",
    communityLine: "Community import",
    communityNote: "Baseline safety adapted; specialist outcome evaluation is still pending.",
    capabilityFile: "Capability file",
    readyFor: "Ready for",
    hiringBoundary: "Hiring boundary",
    toolRisk: "Tool risk",
    riskRead: "Read-oriented",
    riskWrite: "May request edits",
    riskElevated: "May request elevated actions",
    budgetProfile: "Budget profile",
    budgetLean: "Lean",
    budgetStandard: "Standard",
    budgetDeep: "Deep work",
    mayUse: "May use: ",
    toolsNote: ". These are suggestions; hiring grants nothing automatically.",
    sourceVersion: "Source & version",
    curation: "Curation",
    blueprint: "Blueprint",
    upstream: "Upstream",
    license: "License",
    localization: "Chinese localization",
    licenceNotice: "View upstream license notice",
    hireFooter: "Hiring creates an independent identity, private prompt, and work history",
    hire: "Hire & configure",
    alreadyHired: "Already on your team",
    opening: "Opening Talent Bureau…",
  },
  zh: {
    brand: "Tavo Talent Bureau",
    eyebrow: "TAVO CAMPUS · TALENT BUREAU",
    title: "人才中心",
    lead: "查看能力与边界，再决定是否雇佣。浏览不会授予工具权限。",
    badge: "本地策展目录",
    customHire: "自定义招聘",
    close: "关闭人才中心",
    searchLabel: "搜索候选人",
    searchPlaceholder: "例如：做小程序、代码审查、飞书集成、产品发布…",
    clearSearch: "清空搜索",
    departments: "职能部门",
    roster: "候选人列表",
    candidates: "找到 {n} 位候选人",
    rosterHint: "点击查看详情，不会直接雇佣",
    loadMore: "继续浏览",
    remaining: "还有 {n} 位",
    emptyTitle: "暂时没有匹配的人才",
    emptyHint: "换一个结果关键词，或直接创建专属岗位。",
    viewDetails: "查看详情",
    hiredPrefix: "已入职 · ",
    tierTavo: "TAVO",
    tierLocal: "本土",
    tierCommunity: "社区",
    dossier: "候选人详情",
    closeDossier: "关闭候选人详情",
    stampHired: "已入职",
    stampAvailable: "可雇佣",
    curatedLine: "Tavo 精选",
    curatedNote: "已适配 Tavo 的执行责任、权限边界与验证规则。",
    localLine: "国内原创岗位",
    localNote: "来自中文社区目录；已完成语义去重与基础安全适配，专项效果评测仍在进行。",
    communityLine: "社区导入",
    communityNote: "已完成基础安全适配，尚未经过该岗位的专项效果评测。",
    capabilityFile: "能力档案",
    readyFor: "适合交付",
    hiringBoundary: "入职边界",
    toolRisk: "工具风险",
    riskRead: "以读取为主",
    riskWrite: "可能申请编辑",
    riskElevated: "可能申请高权限操作",
    budgetProfile: "建议工作量",
    budgetLean: "轻量",
    budgetStandard: "标准",
    budgetDeep: "深度",
    mayUse: "可能使用：",
    toolsNote: "。这些只是建议，雇佣不会自动授权。",
    sourceVersion: "来源与版本",
    curation: "策展",
    blueprint: "蓝图",
    upstream: "上游",
    license: "许可",
    localization: "中文本地化",
    licenceNotice: "查看上游许可声明",
    hireFooter: "入职后生成独立身份、私有提示词与工作历史",
    hire: "雇佣并配置",
    alreadyHired: "已在你的团队",
    opening: "正在打开人才中心…",
  },
};
