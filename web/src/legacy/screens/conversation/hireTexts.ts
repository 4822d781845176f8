import type { LocalTexts } from "../../model/window/localTexts";

type HireTextKey =
  | "newButton"
  | "freshTopic"
  | "freshTopicHint"
  | "manualHire"
  | "manualHireHint"
  | "eyebrow"
  | "heading"
  | "lead"
  | "username"
  | "savedAs"
  | "displayName"
  | "title"
  | "bio"
  | "traits"
  | "emoji"
  | "character"
  | "accent"
  | "brief"
  | "briefHint"
  | "runtime"
  | "noRuntime"
  | "unavailable"
  | "recommended"
  | "runtimeNote"
  | "hire"
  | "hiring"
  | "cancel";

export const HIRE_TEXTS: LocalTexts<HireTextKey> = {
  en: {
    newButton: "New",
    freshTopic: "Start a fresh topic",
    freshTopicHint: "A fresh start with this colleague; history is kept",
    manualHire: "Set up a colleague manually",
    manualHireHint: "Already have a plan? Choose the role and Runtime",
    eyebrow: "PERSONAL · CUSTOM RECRUITMENT",
    heading: "Create a Tavo colleague",
    lead: "Create an independent identity and private work brief. You can edit the profile or dismiss the Agent later.",
    username: "Unique username",
    savedAs: "Saved as @global:{slug}; the username remains stable after hiring.",
    displayName: "Display name",
    title: "Title",
    bio: "Public team bio",
    traits: "Traits (comma-separated)",
    emoji: "Emoji",
    character: "Character",
    accent: "Accent",
    brief: "Private work brief",
    briefHint: "Loaded only when this Agent runs; never exposed in the directory or company Spaces.",
    runtime: "Execution Runtime",
    noRuntime: "No available Runtime",
    unavailable: " · unavailable",
    recommended: " · recommended",
    runtimeNote: "Pi is built in. A Runtime does not grant tool permissions; models follow this Workspace's connection and history belongs to this Agent. Edit it later in the profile.",
    hire: "Hire Agent",
    hiring: "Hiring…",
    cancel: "Cancel",
  },
  zh: {
    newButton: "新建",
    freshTopic: "开始新话题",
    freshTopicHint: "与这位同事重新开始；历史会保留",
    manualHire: "手动设置同事",
    manualHireHint: "已经有计划？选择角色与引擎",
    eyebrow: "个人 · 自定义招聘",
    heading: "创建 Tavo 同事",
    lead: "创建独立身份与私人工作说明。之后可以编辑资料或解除雇佣。",
    username: "唯一用户名",
    savedAs: "保存为 @global:{slug}；雇佣后用户名保持不变。",
    displayName: "显示名称",
    title: "头衔",
    bio: "团队公开简介",
    traits: "特质（逗号分隔）",
    emoji: "表情",
    character: "角色类型",
    accent: "强调色",
    brief: "私人工作说明",
    briefHint: "仅在该 Agent 运行时加载；不会出现在目录或公司空间中。",
    runtime: "执行引擎",
    noRuntime: "没有可用的引擎",
    unavailable: " · 不可用",
    recommended: " · 推荐",
    runtimeNote: "Pi 为内置引擎。引擎不会授予工具权限；模型跟随此工作区的连接，历史归属于这个 Agent。之后可在资料中修改。",
    hire: "雇佣 Agent",
    hiring: "正在雇佣…",
    cancel: "取消",
  },
};
