// The conversation runtime bound to the window, its conversations and one
// engine client. What the turn machinery knows (busy turns, transcript
// notices, native images in history) comes from the host that mounts it.

import type { EngineClient } from "../../engine";
import type { ConversationModels } from "../conversations/conversationWiring";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { draftsOf } from "./composerWiring";
import { ConversationRuntime } from "./conversationRuntime";

export interface ConversationRuntimeWiring {
  readonly window: LegacyWindowModel;
  readonly conversations: ConversationModels;
  readonly client: EngineClient;
  readonly busy?: (sessionId: string) => boolean;
  readonly hasNativeImages?: (sessionId: string) => boolean;
  readonly notice?: (sessionId: string, text: string) => void;
  readonly mayLeave?: () => Promise<boolean>;
}

export function createConversationRuntime({
  window,
  conversations,
  client,
  busy = () => false,
  hasNativeImages = () => false,
  notice,
  mayLeave = async () => true,
}: ConversationRuntimeWiring): ConversationRuntime {
  const setError = (text: string) => conversations.conversations.setError(text);
  return new ConversationRuntime({
    client: () => client,
    locale: () => window.getSnapshot().locale,
    selected: () => {
      const { sessions, activeSessionId } = window.getSnapshot();
      const record = sessions.find((session) => session.id === activeSessionId);
      return record ? { id: record.id, cwd: record.cwd, spaceId: record.spaceId, model: record.model, source: record.source, profileId: "" } : null;
    },
    activeSpaceId: () => window.activeSpaceId(),
    defaultApproval: () => window.getSnapshot().approval,
    busy,
    readOnly: (sessionId) => (conversations.conversations.view(sessionId)?.readOnly ?? null) !== null,
    hasNativeImages,
    companyPolicy: (spaceId) => {
      const space = window.getSnapshot().spaceDirectory?.spaces.find((entry) => entry.id === spaceId);
      return space ? { name: space.name, personalModelConnections: space.personalModelConnections ?? "" } : null;
    },
    drafts: draftsOf(window),
    notice: notice ?? ((_sessionId, text) => setError(text)),
    setError,
    confirm: (question) => globalThis.confirm(question),
    mayLeave,
    adopt: (copy) => conversations.conversations.adoptCopy(copy.sessionId, copy.history),
    markSpaceLapsed: (spaceId) => window.markSpaceLapsed(spaceId),
    openProviderSettings: (profileId) => {
      window.openConnectionSettings(profileId);
      return window.getSnapshot().settings.open;
    },
  });
}
