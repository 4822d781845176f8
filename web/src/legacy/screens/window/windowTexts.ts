import type { LocalTexts } from "../../model/window/localTexts";

type WindowTextKey = "wordmark" | "dismissError" | "switchingSpace" | "switchingSpaceHint" | "colleagueCountTitle" | "unknownVersion" | "pendingVersion" | "pin" | "unpin" | "emptyMark";

export const WINDOW_TEXTS: LocalTexts<WindowTextKey> = {
  en: {
    wordmark: "Tavo",
    dismissError: "Dismiss error",
    switchingSpace: "Switching Space…",
    switchingSpaceHint: "Loading this company's conversations, Agents, and model permissions",
    colleagueCountTitle: "Colleague count; Tavo's coordinator is not counted",
    unknownVersion: "—",
    pendingVersion: "…",
    pin: "Pin",
    unpin: "Unpin",
    emptyMark: "✦",
  },
  zh: {
    wordmark: "Tavo",
    dismissError: "关闭错误提示",
    switchingSpace: "正在切换空间…",
    switchingSpaceHint: "正在加载对应公司的会话、Agent 与模型权限",
    colleagueCountTitle: "同事人数；Tavo 主理同事不计入",
    unknownVersion: "—",
    pendingVersion: "…",
    pin: "固定",
    unpin: "取消固定",
    emptyMark: "✦",
  },
};
