// The conversation and agent models bound to the window model and one
// engine client.

import { openDialog } from "../../../native/plugins";
import { latestSessionFor } from "../../../ui/portrait/agentNames";
import type { EngineClient } from "../../engine";
import { pageStorage } from "../../engine/storage";
import { AgentConversations } from "../agents/agentConversations";
import { AgentHandlers } from "../agents/agentHandlers";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { personalWorkspace } from "./companyAccess";
import { ConversationsModel } from "./ConversationsModel";
import { ProjectFolderActions } from "./projectFolderActions";
import { SpaceSwitcher } from "./spaceSwitch";

export interface ConversationModels {
  readonly client: EngineClient;
  readonly conversations: ConversationsModel;
  readonly agents: AgentHandlers;
  readonly spaces: SpaceSwitcher;
  readonly folders: ProjectFolderActions;
  // A route-changing settings call under the Space-switch lock, then the Spaces read again.
  readonly runRouteMutation: <T>(operation: () => Promise<T>) => Promise<T>;
  readonly agentConversations: AgentConversations;
}

export interface ConversationWiring {
  readonly window: LegacyWindowModel;
  readonly client: EngineClient;
  readonly engineCwd: string;
  // The person's home folder; empty while the desktop has not told it.
  readonly home: () => string;
  readonly text: (key: string) => string;
  readonly confirm: (question: string) => boolean;
}

export function createConversationModels({ window, client, engineCwd, home, text, confirm }: ConversationWiring): ConversationModels {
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
    mayLeave: () => window.mayLeave(),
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
    locale,
    directory: () => window.getSnapshot().spaceDirectory,
    workingFolder: () => selectedRecord()?.cwd || engineCwd,
    mayLeave: () => window.mayLeave(),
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
  const folders = new ProjectFolderActions({
    storage: pageStorage,
    activeSpaceId: () => window.activeSpaceId(),
    pickFolder: async () => {
      const picked = await openDialog({ directory: true });
      return (Array.isArray(picked) ? picked[0] : picked) ?? null;
    },
    openFolderConversation: async (folder) => {
      const latest = latestSessionFor(window.getSnapshot().sessions, folder, "main");
      if (latest) {
        window.openSession(latest.id);
        return;
      }
      if (window.setZone("projects")) await conversations.startConversation(folder, "main");
    },
    selectedProjectFolder: () => (window.getSnapshot().zone === "projects" ? (selectedRecord()?.cwd ?? null) : null),
    leaveProjects: () => window.setZone("chat"),
    forgetRememberedProject: (folder) => window.forgetProjectIn(folder),
    confirm,
    removeQuestion: (name) => `${text("removeProjectConfirm")} “${name}”?\n\n${text("removeProjectKeepsData")}\n${text("removeProjectRestore")}`,
  });
  const agentConversations = new AgentConversations({
    sessions: () => window.getSnapshot().sessions,
    activeSpaceId: () => window.activeSpaceId(),
    zone: () => window.getSnapshot().zone,
    setZone: (zone) => window.setZone(zone),
    openSession: (sessionId) => void window.openSession(sessionId),
    startConversation: (cwd, agentRef) => conversations.startConversation(cwd, agentRef),
    loadAgents: (sessionId) => agents.loadAgents({ sessionId }),
    canCreateAgents: () => client.supports("agents.create") && client.supportsFeature("agent.creation.v1"),
    switching: () => spaces.switching,
    personalWorkspace: () => personalWorkspace(home()),
    occupied: (sessionId) => conversations.view(sessionId)?.readOnly != null,
    stageDraft: (sessionId, draft) => conversations.stageDraft(sessionId, draft),
    creationPrompt: () => text("agentCreationPrompt"),
    setError: (message) => conversations.setError(message),
  });
  return { client, conversations, agents, spaces, folders, agentConversations, runRouteMutation: (operation) => spaces.runRouteMutation(operation) };
}
