// The dock bound to the window, the talk models, the engine and the desktop.
import { startPanel } from "../../../native/panelCommands";
import { createWebviewWindow } from "../../../native/plugins";
import { ensureExtensionWindowWidth } from "../../../native/shellCommands";
import type { EngineClient } from "../../engine";
import { insertIntoDraft } from "../drafts/draftInserts";
import { draftsOf } from "../composer/composerWiring";
import type { TalkModels } from "../turns/talkModels";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { conversationZone } from "../window/zones";
import type { DockConversation, DockNative } from "./dockHost";
import { dockEvents } from "./dockEvents";
import { DockModel } from "./DockModel";

export const DESKTOP_NATIVE: DockNative = {
  startPanel: (request) => startPanel(request),
  ensureWidth: () => ensureExtensionWindowWidth(),
  openWindow: (options) => createWebviewWindow(options),
  now: () => Date.now(),
};

export interface DockWiring {
  readonly window: LegacyWindowModel;
  readonly talk: TalkModels | null;
  readonly client: () => EngineClient | null;
  readonly confirm: (question: string) => boolean;
  readonly native?: DockNative;
}

export function createDockModel({ window, talk, client, confirm, native = DESKTOP_NATIVE }: DockWiring): DockModel {
  const state = () => window.getSnapshot();
  const conversation = (sessionId: string | null): DockConversation | null => {
    const session = state().sessions.find((entry) => entry.id === sessionId);
    const place = session ? conversationZone(session) : null;
    if (!session || (place !== "chat" && place !== "projects")) return null;
    return { sessionId: session.id, cwd: session.cwd, place };
  };
  const dock = new DockModel({
    native,
    client,
    locale: () => state().locale,
    zone: () => state().zone,
    showProjects: () => void window.setZone("projects"),
    selected: () => {
      const selected = conversation(state().activeSessionId);
      return selected && selected.place === state().zone ? selected : null;
    },
    conversation,
    rememberedProject: () => conversation(window.rememberedProjectSession()),
    openSession: (sessionId) => window.openSession(sessionId),
    plugins: () => state().plugins,
    setPlugins: (plugins) => window.takeCatalogue({ plugins }),
    setSkills: (skills) => window.takeCatalogue({ skills }),
    mayLeave: () => true,
    confirm,
    notice: (sessionId, text) => talk?.talk.push(sessionId, { kind: "notice", text }),
    markUnseen: (sessionId) => window.markUnseen(sessionId),
    isPersonal: (sessionId) => {
      const spaceId = state().sessions.find((entry) => entry.id === sessionId)?.spaceId || "personal";
      return state().spaceDirectory?.spaces.find((space) => space.id === spaceId)?.kind !== "organization";
    },
    send: async (sessionId, text) => {
      if (talk) await talk.send.sendIntoSession(sessionId, text);
    },
    compose: (text) => {
      const selected = state().activeSessionId;
      if (talk && selected) insertIntoDraft(draftsOf(window), selected, text);
    },
  });
  if (talk) {
    talk.talk.dock = dockEvents(dock);
    talk.actions.workObjectHeader = (sessionId) => dock.workObjectHeaderFor(sessionId);
  }
  return dock;
}
