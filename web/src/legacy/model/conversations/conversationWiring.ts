// The conversation and agent models bound to the window model and one
// engine client.

import type { EngineClient } from "../../engine";
import { AgentHandlers } from "../agents/agentHandlers";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { ConversationsModel } from "./ConversationsModel";
import { SpaceSwitcher } from "./spaceSwitch";

export interface ConversationModels {
  readonly conversations: ConversationsModel;
  readonly agents: AgentHandlers;
  readonly spaces: SpaceSwitcher;
}

export interface ConversationWiring {
  readonly window: LegacyWindowModel;
  readonly client: EngineClient;
  readonly engineCwd: string;
  readonly text: (key: string) => string;
  readonly confirm: (question: string) => boolean;
}

export function createConversationModels({ window, client, engineCwd, text, confirm }: ConversationWiring): ConversationModels {
  const locale = () => (window.getSnapshot().locale === "en" ? "en" : "zh");
  const selectedRecord = () => {
    const { sessions, activeSessionId } = window.getSnapshot();
    return sessions.find((session) => session.id === activeSessionId) ?? null;
  };
  const conversations = new ConversationsModel({
    client: () => client,
    locale,
    sessions: () => window.getSnapshot().sessions,
    directory: () => window.getSnapshot().spaceDirectory,
    selected: () => window.getSnapshot().activeSessionId,
    select: (sessionId) => (sessionId ? window.openSession(sessionId) : window.clearSelection()),
    reloadSessions: () => window.reloadSessions(),
    lapseSpace: (spaceId) => window.markSpaceLapsed(spaceId),
    confirm,
    text,
  });
  const agents = new AgentHandlers({
    client: () => client,
    locale,
    selectedConversation: selectedRecord,
    engineCwd: () => engineCwd,
    confirm,
  });
  const spaces = new SpaceSwitcher({
    client: () => client,
    directory: () => window.getSnapshot().spaceDirectory,
    workingFolder: () => selectedRecord()?.cwd || engineCwd,
    mayLeave: () => true,
    setSwitching: (switching) => window.setSpaceSwitching(switching),
    resetEngineState: () => conversations.reset(),
    apply: ({ directory, sessions, agents: catalog }) => {
      window.applySpace(directory, sessions, catalog);
      agents.takeCatalog(catalog);
    },
    clearDirectory: () => {
      window.clearSpace();
      agents.takeCatalog(null);
    },
    setError: (text) => conversations.setError(text),
  });
  return { conversations, agents, spaces };
}
