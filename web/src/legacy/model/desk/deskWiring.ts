// The desk model bound to the window, its engine client and the Space switch.

import type { EngineClient } from "../../engine";
import type { ConversationModels } from "../conversations/conversationWiring";
import { GROUPS_ID } from "../navigation/contributions";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { DeskModel } from "./DeskModel";

export function createDeskModel(window: LegacyWindowModel, client: EngineClient, conversations: ConversationModels, home: () => string): DeskModel {
  return new DeskModel({
    client: () => client,
    home,
    locale: () => window.getSnapshot().locale,
    takeOrganizations: (answer) => window.takeOrganizations(answer),
    activeSpaceId: () => window.activeSpaceId(),
    switchSpace: (spaceId) => conversations.spaces.switchSpace(spaceId),
    setError: (text) => conversations.conversations.setError(text),
  });
}

/** The window's part of the desk: the settings pages it leads to and hiding its entry. */
export function deskWindowActions(window: LegacyWindowModel) {
  return {
    manageOrganizations: () => window.openSettingsOn("providers"),
    manageModules: () => window.openModuleDock(),
    hide: () => {
      window.setContributionVisible(GROUPS_ID, false);
      window.openModuleDock();
    },
  };
}
