// The desk's own failure texts, for engines too old to answer, and the
// pinned-organization refusal.

import type { LocalTexts } from "../window/localTexts";

type DeskTextKey = "noSnapshot" | "noTaskDetails" | "noManagement" | "switchLocked";

export const DESK_TEXTS: LocalTexts<DeskTextKey> = {
  en: {
    noSnapshot: "This Tavo engine does not support organization Desk. Update Desktop.",
    noTaskDetails: "This Tavo engine does not support organization task details. Update Desktop.",
    noManagement: "This Tavo engine does not support organization work management yet. Update the engine first.",
    switchLocked: "This project or launch configuration pins the organization. Remove the pin before switching.",
  },
  zh: {
    noSnapshot: "当前 Tavo 引擎不支持组织 Desk，请更新 Desktop。",
    noTaskDetails: "当前 Tavo 引擎不支持组织任务详情，请更新 Desktop。",
    noManagement: "当前 Tavo 引擎尚不支持单位任务管理，请先更新引擎。",
    switchLocked: "当前项目或启动配置固定了组织，解除固定后才能切换。",
  },
};
