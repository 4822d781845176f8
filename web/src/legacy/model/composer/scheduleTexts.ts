// The schedule card and the colleague panel, in both languages.

import { fill, type Locale } from "./runtimeTexts";

const EN = {
  needsOwnerFeature: "Update the Tavo engine to bind schedules to this colleague.",
  conversationChanged: "The colleague conversation changed. Start again.",
  created: "Created for this colleague: {name}. Manage it on the right.",
  cardTitle: "Confirm schedule",
  owner: "Owner",
  name: "Name",
  schedule: "Schedule",
  timezone: "Timezone",
  instruction: "Instruction",
  create: "Create schedule",
  creating: "Creating…",
  edit: "Edit",
  cancel: "Cancel",
  save: "Save",
  schedules: "Schedules",
  thisColleague: "This colleague",
  panelNeedsFeature: "Update the Tavo engine to manage colleague schedules.",
  loading: "Loading schedules…",
  none: "No schedules for {name} yet. Ask in chat for a daily or weekly schedule and confirm it there.",
  enable: "Enable {name}",
  next: "Next",
  noNextRun: "No next run",
  pause: "Pause",
  resume: "Resume",
  delete: "Delete",
  deleteAsk: "Delete schedule “{name}”?",
  footer: "Create in chat; manage this colleague's schedules here.",
  ownerChanged: "Schedule owner changed",
  notConnected: "Tavo engine is not connected",
} as const;

export type ScheduleTextKey = keyof typeof EN;

const ZH: Record<ScheduleTextKey, string> = {
  needsOwnerFeature: "请先更新 Tavo 引擎，以确保定时真正挂在这位同事上。",
  conversationChanged: "同事会话已改变，请重新发起定时。",
  created: "已为这位同事创建定时：{name}。右侧列表可管理。",
  cardTitle: "确认定时",
  owner: "负责人",
  name: "名称",
  schedule: "时间",
  timezone: "时区",
  instruction: "指令",
  create: "创建定时",
  creating: "正在创建…",
  edit: "编辑",
  cancel: "取消",
  save: "保存",
  schedules: "定时",
  thisColleague: "这位同事",
  panelNeedsFeature: "请先更新 Tavo 引擎，才能管理同事的定时。",
  loading: "正在读取定时…",
  none: "{name} 还没有定时。在对话里提出每日或每周的定时，并在那里确认。",
  enable: "启用 {name}",
  next: "下次",
  noNextRun: "暂无下次运行",
  pause: "暂停",
  resume: "恢复",
  delete: "删除",
  deleteAsk: "删除定时“{name}”？",
  footer: "在对话中创建；在这里管理这位同事的定时。",
  ownerChanged: "Schedule owner changed",
  notConnected: "Tavo engine is not connected",
};

export function scheduleText(locale: Locale, key: ScheduleTextKey, values?: Readonly<Record<string, string>>): string {
  return fill(locale === "zh" ? ZH[key] : EN[key], values);
}
