import type { LocalTexts } from "../../model/window/localTexts";

type PeopleTextKey =
  | "startChat"
  | "startChatHint"
  | "createColleague"
  | "createColleagueHint"
  | "peopleHeading"
  | "backToNew"
  | "searchPeople"
  | "noColleague"
  | "pickerLabel"
  | "pickerHeading"
  | "pickerMembers"
  | "pickerSearch"
  | "pickerEmpty"
  | "dismissedAgent"
  | "mainAgentLine"
  | "scopeGlobal"
  | "scopeMain";

// The "New" menu's people list and the project conversation's agent picker.
export const PEOPLE_TEXTS: LocalTexts<PeopleTextKey> = {
  en: {
    startChat: "Start a chat",
    startChatHint: "Choose a colleague and pick up the conversation",
    createColleague: "Create a colleague",
    createColleagueHint: "Discuss the work with Tavo before creating",
    peopleHeading: "Who would you like to talk to?",
    backToNew: "Back to New",
    searchPeople: "Search name or role",
    noColleague: "No matching colleague",
    pickerLabel: "Agent",
    pickerHeading: "Choose an Agent",
    pickerMembers: " members · Every Agent keeps separate history",
    pickerSearch: "Search name, project, or role",
    pickerEmpty: "No matching Agents",
    dismissedAgent: "Dismissed Agent",
    mainAgentLine: "Main Tavo Agent",
    scopeGlobal: "Global",
    scopeMain: "Main",
  },
  zh: {
    startChat: "发起对话",
    startChatHint: "选择一位同事，接着之前的对话继续",
    createColleague: "创建同事",
    createColleagueHint: "先和 Tavo 商量工作内容，再创建",
    peopleHeading: "想和谁聊？",
    backToNew: "返回新建",
    searchPeople: "搜索姓名或职位",
    noColleague: "没有匹配的同事",
    pickerLabel: "Agent",
    pickerHeading: "选择 Agent",
    pickerMembers: " 位成员 · 每个 Agent 各自保留历史",
    pickerSearch: "搜索姓名、项目或职位",
    pickerEmpty: "没有匹配的 Agent",
    dismissedAgent: "已解除雇佣的 Agent",
    mainAgentLine: "Tavo 主 Agent",
    scopeGlobal: "全局",
    scopeMain: "主理",
  },
};
