// The office's host in the window: dialogs and images through the desktop,
// errors on the window's error line, and conversations for new decks.

import { readPresentationImage } from "../../../native/mediaCommands";
import { openDialog, saveDialog } from "../../../native/plugins";
import type { ConversationModels } from "../conversations/conversationWiring";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { localTexts } from "../window/localTexts";
import { LEAVE_TEXTS } from "./leaveTexts";
import { OfficeModel } from "./OfficeModel";

export function createOfficeModel(window: LegacyWindowModel, models: ConversationModels, t: (key: string) => string, engineCwd: string): OfficeModel {
  return new OfficeModel({
    isPersonal: () => window.activeSpaceId() === "personal",
    text: (key) => t(key),
    showError: (key) => models.conversations.setError(key ? t(key) : ""),
    openFile: (options) => openDialog(options),
    saveFile: (options) => saveDialog(options),
    readImage: (path) => readPresentationImage(path),
    showOffice: () => {
      if (window.getSnapshot().zone !== "office") window.setZone("office");
    },
    confirmDiscard: () => globalThis.confirm(localTexts(LEAVE_TEXTS, window.getSnapshot().locale).discardPresentation),
    startPresentationConversation: async () => {
      window.setZone("chat");
      await models.conversations.startConversation(engineCwd, null);
    },
  });
}
