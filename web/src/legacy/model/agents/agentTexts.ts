// The agent handlers' own texts, in both interface languages.

export type AgentLocale = "en" | "zh";

export const MAIN_AGENT_TEXTS = {
  en: {
    description: "Main Tavo Agent",
    title: "Main Agent",
    bio: "Coordinates the team, owns the conversation, and turns requests into verified work.",
    traits: ["direct", "resourceful", "evidence-led"],
  },
  zh: {
    description: "Tavo 主 Agent",
    title: "主理 Agent",
    bio: "统筹团队、接住对话，并把需求推进为可验证的工作结果。",
    traits: ["直接", "主动", "重证据"],
  },
} as const;

export const AGENT_HANDLER_TEXTS = {
  en: {
    runtimeUnavailable: "The selected Runtime is no longer available. Choose explicitly; no fallback will run.",
    hiringUnsupported: "This Tavo engine does not support hiring Agents yet.",
    provenanceUnsupported: "This Tavo engine cannot verify blueprint provenance. Upgrade it before hiring from the Talent Market.",
    profileNotEditable: "Profile is not editable",
    scheduleOwnerChanged: "Schedule owner changed",
    notConnected: "Tavo engine is not connected",
    dismissQuestion: (name: string) => `Dismiss “${name}”?\n\nThe Agent will leave Tavo's active directory. External role files and conversation history stay untouched, and you can re-hire it later.`,
  },
  zh: {
    runtimeUnavailable: "所选引擎已不可用，请重新选择；不会自动切换。",
    hiringUnsupported: "当前 Tavo 引擎版本还不支持雇佣 Agent。",
    provenanceUnsupported: "当前 Tavo 引擎版本无法验证岗位来源，请升级引擎后再从人才市场雇佣。",
    profileNotEditable: "同事资料不可编辑",
    scheduleOwnerChanged: "Schedule owner changed",
    notConnected: "Tavo engine is not connected",
    dismissQuestion: (name: string) => `解除雇佣“${name}”吗？\n\nAgent 会从 Tavo 团队目录隐藏；外部角色文件不会被修改，历史对话也不会删除，以后可从人才市场重新雇佣。`,
  },
} as const;
