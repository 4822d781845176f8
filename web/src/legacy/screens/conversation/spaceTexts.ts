import type { LocalTexts } from "../../model/window/localTexts";

type SpaceTextKey = "myWorkspace" | "workspace" | "switching" | "switchTitle" | "lockedTitle" | "menuTitle" | "menuHint" | "unavailable" | "personal" | "managed" | "legacy" | "lockedNote";

export const SPACE_TEXTS: LocalTexts<SpaceTextKey> = {
  en: {
    myWorkspace: "My Workspace",
    workspace: "Workspace",
    switching: "Switching…",
    switchTitle: "Switch Workspace",
    lockedTitle: "The current directory pins this Workspace",
    menuTitle: "Workspaces",
    menuHint: "Return to this Workspace’s conversations and connection",
    unavailable: "Access unavailable · Re-enroll to switch",
    personal: "Private conversations · Your connections",
    managed: "Managed connection · Policy governed",
    legacy: "Legacy connection · Re-enroll recommended",
    lockedNote: "The current directory pins this Workspace through .tavo-profile, environment or launch overrides.",
  },
  zh: {
    myWorkspace: "我的工作区",
    workspace: "工作区",
    switching: "正在切换…",
    switchTitle: "切换工作区",
    lockedTitle: "当前目录固定了这个工作区",
    menuTitle: "工作区",
    menuHint: "回到该工作区的对话与连接",
    unavailable: "授权不可用 · 重新接入后才能切换",
    personal: "私人对话 · 你的连接",
    managed: "托管连接 · 受策略管理",
    legacy: "旧版连接 · 建议重新接入",
    lockedNote: "当前目录通过 .tavo-profile、环境变量或启动参数固定了这个工作区。",
  },
};
