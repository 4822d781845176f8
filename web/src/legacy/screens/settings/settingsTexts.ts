import { useT } from "../../../i18n/TranslationContext";
import { localTexts, type LocalTexts } from "../../model/window/localTexts";

type SettingsTextKey = "closeSettings" | "closeMark" | "connectionsDescription" | "chinese" | "english" | "checkMark" | "pendingVersion" | "upMark" | "downMark";

export const SETTINGS_TEXTS: LocalTexts<SettingsTextKey> = {
  en: {
    closeSettings: "Close settings",
    closeMark: "×",
    connectionsDescription: "Manage chat bots, company mailboxes and the main Bot.",
    chinese: "中文",
    english: "English",
    checkMark: "✓",
    pendingVersion: "…",
    upMark: "↑",
    downMark: "↓",
  },
  zh: {
    closeSettings: "关闭设置",
    closeMark: "×",
    connectionsDescription: "管理聊天机器人、公司邮箱与主 Bot 的连接。",
    chinese: "中文",
    english: "English",
    checkMark: "✓",
    pendingVersion: "…",
    upMark: "↑",
    downMark: "↓",
  },
};

export function useSettingsTexts() {
  return localTexts(SETTINGS_TEXTS, useT().locale === "en" ? "en" : "zh");
}
