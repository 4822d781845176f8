// The composer kit of the conversation pane, fed by the talk models: a
// conversation is busy while its turn runs, and each turn's end sends what
// was staged during it.

import { useEffect } from "react";
import { onTurnEnds } from "../../model/composer/turnEnds";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import { useComposerKit, type ComposerKit } from "../composer/useComposerKit";
import { useTalkModels } from "./TalkContext";

export function useConversationKit(window: LegacyWindowModel, conversations: ConversationModels): ComposerKit {
  const talk = useTalkModels();
  const kit = useComposerKit(window, conversations, conversations.client, {
    busy: (id) => talk?.talk.state.busy.has(id) ?? false,
    writable: (id) => !conversations.conversations.view(id)?.readOnly,
  });
  useEffect(() => (talk ? onTurnEnds(talk.talk, (id) => void kit.runtime.applyStaged(id)) : undefined), [talk, kit]);
  return kit;
}
