// The texts of the ways into the agent overlays from the conversation screens.

import type { LocalTexts } from "../../model/window/localTexts";

type EntryTextKey = "viewDetailsFor" | "dismissedTitle" | "dismissedNote" | "openMarket";

export const ENTRY_TEXTS: LocalTexts<EntryTextKey> = {
  en: {
    viewDetailsFor: "View details for {name}",
    dismissedTitle: "This Agent has been dismissed",
    dismissedNote: "Conversation history remains on this device. Re-hire the Agent from the talent market before assigning more work.",
    openMarket: "Open talent market",
  },
  zh: {
    viewDetailsFor: "查看{name}的详情",
    dismissedTitle: "这个 Agent 已解除雇佣",
    dismissedNote: "历史对话仍保留在本机；重新从人才市场雇佣后，才可继续派发任务。",
    openMarket: "前往人才市场",
  },
};
