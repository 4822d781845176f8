// The colleague details drawer's texts, in both interface languages.

import type { LocalTexts } from "../../model/window/localTexts";

type DetailsTextKey =
  | "heading"
  | "close"
  | "rootLine"
  | "traits"
  | "history"
  | "historyCount"
  | "workspace"
  | "editProfile"
  | "viewPolicy"
  | "manageHint"
  | "permissions"
  | "permissionsNote"
  | "opening";

export const DETAILS_TEXTS: LocalTexts<DetailsTextKey> = {
  en: {
    heading: "Colleague details",
    close: "Close details and return to chat",
    rootLine: "Your main Agent · Coordinates and follows through",
    traits: "Traits",
    history: "Chat history",
    historyCount: "{n} conversations; original records are kept",
    workspace: "Workspace",
    editProfile: "Edit profile and preferences",
    viewPolicy: "View management policy",
    manageHint: "Name, personality, and execution preferences",
    permissions: "Execution and permissions",
    permissionsNote:
      "Coding, computer actions, and external sends keep their task-specific approvals. Viewing this profile grants no access; closing it stops no work.",
    opening: "Opening colleague details…",
  },
  zh: {
    heading: "同事详情",
    close: "关闭详情，返回聊天",
    rootLine: "你的主 Agent · 对话与团队的托底者",
    traits: "个性",
    history: "聊天历史",
    historyCount: "{n} 段对话记录，原始记录保留",
    workspace: "工作目录",
    editProfile: "编辑名片与偏好",
    viewPolicy: "查看管理边界",
    manageHint: "昵称、个性与执行偏好",
    permissions: "执行与权限",
    permissionsNote: "编程、电脑操作和外部发送仍按任务单独授权。浏览名片不会增加权限，关闭详情也不会停止工作。",
    opening: "正在打开同事详情…",
  },
};
