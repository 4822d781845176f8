import type { LocalTexts } from "../../model/window/localTexts";

type ConversationTextKey =
  | "mainAssistant"
  | "colleagues"
  | "mainBadge"
  | "newMessages"
  | "details"
  | "rowActions"
  | "rename"
  | "renameField"
  | "pin"
  | "unpin"
  | "fork"
  | "archive"
  | "delete"
  | "readOnly"
  | "yourColleague"
  | "newTopic"
  | "dismissError";

export const CONVERSATION_TEXTS: LocalTexts<ConversationTextKey> = {
  en: {
    mainAssistant: "Main assistant",
    colleagues: "Colleagues",
    mainBadge: "Main",
    newMessages: "New messages",
    details: "Details and history",
    rowActions: "Conversation actions",
    rename: "Rename",
    renameField: "Conversation title",
    pin: "Pin",
    unpin: "Unpin",
    fork: "Fork",
    archive: "Archive",
    delete: "Delete",
    readOnly: "Read-only: this conversation could not be resumed.",
    yourColleague: "Your Tavo colleague",
    newTopic: "Start a fresh topic",
    dismissError: "Dismiss error",
  },
  zh: {
    mainAssistant: "主理助手",
    colleagues: "同事",
    mainBadge: "主理",
    newMessages: "有新消息",
    details: "详情与历史",
    rowActions: "会话操作",
    rename: "重命名",
    renameField: "会话标题",
    pin: "固定",
    unpin: "取消固定",
    fork: "分叉",
    archive: "归档",
    delete: "删除",
    readOnly: "只读：这条对话无法恢复。",
    yourColleague: "你的 Tavo 同事",
    newTopic: "开始新话题",
    dismissError: "关闭错误提示",
  },
};
