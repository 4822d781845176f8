// Everything the conversation composer hosts around its input row, made once
// per window and connection: the runtime menu's state, the drafts, the
// attachment sources and drop target, the completion list and schedule drafts.

import { useEffect, useMemo } from "react";
import type { EngineClient } from "../../engine";
import { createComposerAttachments, type ComposerAttachments } from "../../model/composer/composerAttachments";
import { draftsOf } from "../../model/composer/composerWiring";
import type { ConversationRuntime } from "../../model/composer/conversationRuntime";
import type { ComposerDrafts } from "../../model/composer/drafts";
import { createMentionList, createScheduleDrafts } from "../../model/composer/inputWiring";
import type { MentionList } from "../../model/composer/mentions";
import type { ScheduleDrafts } from "../../model/composer/scheduleDrafts";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import { useConversationRuntime, type RuntimeTurnFacts } from "./useConversationRuntime";
import { useLatest } from "./useLatest";

export interface ComposerKit {
  readonly runtime: ConversationRuntime;
  readonly drafts: ComposerDrafts;
  readonly attachments: ComposerAttachments;
  readonly mentions: MentionList;
  readonly schedules: ScheduleDrafts;
}

export interface ComposerKitFacts extends RuntimeTurnFacts {
  // False for a read-only conversation or a dismissed colleague's.
  readonly writable?: (sessionId: string) => boolean;
  readonly reloadAutomations?: () => Promise<void>;
}

export function useComposerKit(window: LegacyWindowModel, conversations: ConversationModels, client: EngineClient, facts: ComposerKitFacts = {}): ComposerKit {
  const latest = useLatest(facts);
  const runtime = useConversationRuntime(window, conversations, client, facts);
  const kit = useMemo(() => {
    const { mentions, stop } = createMentionList(window, client);
    return {
      stop,
      kit: {
        runtime,
        drafts: draftsOf(window),
        attachments: createComposerAttachments({ window, conversations, client, runtime, writable: (id) => latest.current.writable?.(id) ?? true }),
        mentions,
        schedules: createScheduleDrafts(window, client, () => latest.current.reloadAutomations?.() ?? Promise.resolve()),
      },
    };
  }, [window, conversations, client, runtime, latest]);
  useEffect(
    () => () => {
      kit.stop();
      kit.kit.mentions.dispose();
    },
    [kit],
  );
  return kit.kit;
}
