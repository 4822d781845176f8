import type { LocalTexts } from "../../model/window/localTexts";

type LauncherTextKey = "open" | "loading" | "disconnected" | "back";

export const LAUNCHER_TEXTS: LocalTexts<LauncherTextKey> = {
  en: {
    open: "Open collaboration Workspace →",
    loading: "Loading Workspaces…",
    disconnected: "Core disconnected. Collaboration content is hidden.",
    back: "Back",
  },
  zh: {
    open: "開啟協作 Workspace →",
    loading: "正在載入工作空間…",
    disconnected: "本機引擎連線中斷，協作內容已隱藏。",
    back: "返回",
  },
};
