// The office's host in the window: dialogs and images through the desktop,
// errors on the window's error line, and conversations for new decks.

import { readPresentationImage } from "../../../native/mediaCommands";
import { openDialog, saveDialog } from "../../../native/plugins";
import { personalWorkspace } from "../conversations/companyAccess";
import type { ConversationModels } from "../conversations/conversationWiring";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { localTexts } from "../window/localTexts";
import { conversationZone } from "../window/zones";
import type { DockModel } from "../dock/DockModel";
import { browserTabTitle, deliverableTab } from "./deliverableTab";
import type { ConversationPlace } from "./workbenchTarget";
import { LEAVE_TEXTS } from "./leaveTexts";
import { OfficeModel } from "./OfficeModel";

// The selected conversation as a place, when it is a chat or project conversation.
function selectedPlace(window: LegacyWindowModel) {
  const { activeSessionId, sessions, zone } = window.getSnapshot();
  const session = sessions.find((entry) => entry.id === activeSessionId);
  if (!session) return null;
  const place = conversationZone(session);
  if (place !== "chat" && place !== "projects") return null;
  return { place, sessionId: session.id, cwd: session.cwd, personalSpace: session.spaceId === "personal", shown: zone === place };
}

const shownHere = (window: LegacyWindowModel, place: ConversationPlace) => {
  const { zone, activeSessionId } = window.getSnapshot();
  return zone === place.place && activeSessionId === place.sessionId;
};

export function createOfficeModel(window: LegacyWindowModel, models: ConversationModels, t: (key: string) => string, home: string, dock: DockModel | null = null): OfficeModel {
  // The object's tab, moved to the loaded revision in place (same id, same mode), or the named browser tab beside it.
  const showTab = (place: ConversationPlace | null, browserTabId?: string) => {
    const work = office.getSnapshot().work;
    if (!dock || !work) return;
    const browser = browserTabId ? dock.getSnapshot().surfaces.tabs.find((entry) => entry.id === browserTabId) : undefined;
    if (browser) {
      dock.openAndActivate({ ...browser, title: browserTabTitle(work.details.title, t("extensionBrowser")), owner: { ...browser.owner, revisionId: work.details.revisionId } });
      return;
    }
    const tab = deliverableTab(place, work.details);
    const before = dock.getSnapshot().surfaces.tabs.find((entry) => entry.id === tab.id);
    dock.openAndActivate(before ? { ...tab, mode: before.mode, dirty: office.getSnapshot().dirty } : tab);
  };
  const office: OfficeModel = new OfficeModel({
    isPersonal: () => window.activeSpaceId() === "personal",
    text: (key) => t(key),
    showError: (key) => models.conversations.setError(key ? t(key) : ""),
    openFile: (options) => openDialog(options),
    saveFile: (options) => saveDialog(options),
    readImage: (path) => readPresentationImage(path),
    showOffice: (browserTabId) => {
      if (window.getSnapshot().zone !== "office" && !window.setZone("office")) return;
      showTab(null, browserTabId);
    },
    selectedConversation: () => selectedPlace(window),
    isPlaceShown: (place) => shownHere(window, place),
    showInConversation: (place, browserTabId) => showTab(place, browserTabId),
    noticeTabLoaded: (place, newer) => dock?.host.notice(place.sessionId, newer ? t("presentationReloadedLatest") : localTexts(LEAVE_TEXTS, window.getSnapshot().locale).exactRevision),
    // The main agent's newest conversation in the personal workspace, or a new one there.
    openAssistantConversation: async () => {
      const folder = personalWorkspace(home);
      const sessionId = folder ? await models.agentConversations.openAgentConversation("main", folder) : null;
      const place = selectedPlace(window);
      return sessionId && place?.sessionId === sessionId ? { place: place.place, sessionId, cwd: place.cwd } : null;
    },
    confirmDiscard: () => globalThis.confirm(localTexts(LEAVE_TEXTS, window.getSnapshot().locale).discardPresentation),
    // A new conversation in the personal workspace, with the prompt staged in its composer.
    startPresentationConversation: async (prompt) => {
      const folder = personalWorkspace(home);
      if (!folder || (window.getSnapshot().zone !== "chat" && !window.setZone("chat"))) return;
      const sessionId = await models.conversations.startConversation(folder, null);
      if (sessionId && window.activeSpaceId() === "personal") models.conversations.stageDraft(sessionId, prompt);
    },
  });
  return office;
}
