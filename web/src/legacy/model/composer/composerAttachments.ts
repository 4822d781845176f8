// The composer's attachment sources and drop target for the open
// conversation, bound to the window's drafts and the desktop's local files.

import type { EngineClient } from "../../engine";
import type { ConversationModels } from "../conversations/conversationWiring";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { AttachmentSources, type LocalFileCommands } from "./attachmentSources";
import { ComposerDropTarget } from "./composerDrops";
import { draftsOf } from "./composerWiring";
import type { ConversationRuntime } from "./conversationRuntime";
import { capabilitiesOf } from "./modelCatalogue";
import { nativeLocalFiles } from "./nativeLocalFiles";

export interface ComposerAttachments {
  readonly sources: AttachmentSources;
  readonly drops: ComposerDropTarget;
}

export interface ComposerAttachmentWiring {
  readonly window: LegacyWindowModel;
  readonly conversations: ConversationModels;
  readonly client: EngineClient;
  readonly runtime: ConversationRuntime;
  // False for a read-only conversation or a dismissed colleague's.
  readonly writable: (sessionId: string) => boolean;
  readonly commands?: LocalFileCommands;
}

export function createComposerAttachments({ window, conversations, client, runtime, writable, commands = nativeLocalFiles }: ComposerAttachmentWiring): ComposerAttachments {
  const selected = () => window.getSnapshot().activeSessionId;
  const sources = new AttachmentSources({
    commands,
    locale: () => window.getSnapshot().locale,
    features: () => new Set(["composer.attachments.v1"].filter((name) => client.supportsFeature(name))),
    // The next turn's model: the staged one when a choice waits.
    capabilities: () => {
      const sessionId = selected();
      if (!sessionId) return null;
      const state = runtime.getSnapshot();
      const catalogue = state.catalogues.get(sessionId) ?? null;
      const model = state.staged.get(sessionId)?.model ?? state.models.get(sessionId)?.model ?? catalogue?.current ?? "";
      return capabilitiesOf(catalogue, model);
    },
    setError: (text) => conversations.conversations.setError(text),
  });
  const drops = new ComposerDropTarget({
    selected,
    writable,
    classify: (paths) => sources.classifyDroppedPaths(paths),
    add: (sessionId, attachments) => draftsOf(window).addAttachments(sessionId, attachments),
  });
  return { sources, drops };
}
