// One conversation runtime per window and connection.

import { useMemo } from "react";
import type { EngineClient } from "../../engine";
import { createConversationRuntime, type ConversationRuntimeWiring } from "../../model/composer/runtimeWiring";
import type { ConversationRuntime } from "../../model/composer/conversationRuntime";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import { useLatest } from "./useLatest";

export type RuntimeTurnFacts = Pick<ConversationRuntimeWiring, "busy" | "hasNativeImages" | "notice" | "mayLeave">;

export function useConversationRuntime(window: LegacyWindowModel, conversations: ConversationModels, client: EngineClient, facts: RuntimeTurnFacts = {}): ConversationRuntime {
  const latest = useLatest(facts);
  return useMemo(
    () =>
      createConversationRuntime({
        window,
        conversations,
        client,
        busy: (sessionId) => latest.current.busy?.(sessionId) ?? false,
        hasNativeImages: (sessionId) => latest.current.hasNativeImages?.(sessionId) ?? false,
        notice: (sessionId, text) => (latest.current.notice ? latest.current.notice(sessionId, text) : conversations.conversations.setError(text)),
        mayLeave: () => latest.current.mayLeave?.() ?? Promise.resolve(true),
      }),
    [window, conversations, client, latest],
  );
}
