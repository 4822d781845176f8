// The work starter's texts, in both languages.

import type { Locale } from "./runtimeTexts";

const EN = {
  eyebrow: "Tavo",
  title: "What can Tavo help you get done?",
  lead: "Describe the outcome and add any useful context. Tavo will choose the right capability, specialist, or coding runtime for the job.",
  fieldLabel: "Describe the result you want Tavo to complete",
  placeholder: "For example: organize this week's customer feedback and give me the three actions we should take next…",
  reference: "Reference material",
  images: "Images",
  files: "Files",
  folder: "Folder",
  dropNote: "Drop files or a folder here",
  dropActive: "Add these materials to the task",
  remove: "Remove ",
  footer: "Tavo chooses the capability. You review decisions, permissions, and results.",
  shortcut: "⌘ / Ctrl + Enter",
  send: "Send",
  starting: "Starting…",
  example1: "Summarize customer feedback and recommend next steps",
  example2: "Inspect a project and fix its most important issue",
  example3: "Turn these materials into a deliverable plan",
  notReady: "The work assistant is not ready yet. Please try again.",
} as const;

export type StarterTextKey = keyof typeof EN;

const ZH: Record<StarterTextKey, string> = {
  eyebrow: "Tavo",
  title: "Tavo 能帮你完成什么？",
  lead: "描述想要的结果并附上有用的背景。Tavo 会为这项工作选择合适的能力、专家或编程运行时。",
  fieldLabel: "描述你希望 Tavo 完成的结果",
  placeholder: "例如：整理本周的客户反馈，并给出接下来最该做的三件事…",
  reference: "参考材料",
  images: "图片",
  files: "文件",
  folder: "文件夹",
  dropNote: "把文件或文件夹拖到这里",
  dropActive: "把这些材料加入任务",
  remove: "移除 ",
  footer: "由 Tavo 选择能力；决定、权限和结果由你审阅。",
  shortcut: "⌘ / Ctrl + Enter",
  send: "发送",
  starting: "正在开始…",
  example1: "汇总客户反馈并建议下一步",
  example2: "检查一个项目并修复最重要的问题",
  example3: "把这些材料整理成交付计划",
  notReady: "工作助理尚未准备好，请稍后重试。",
};

export function starterText(locale: Locale, key: StarterTextKey): string {
  return locale === "zh" ? ZH[key] : EN[key];
}
