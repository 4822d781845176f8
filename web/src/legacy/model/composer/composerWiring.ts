// The work starter's models bound to the window, its conversations and one
// engine client.

import { getHome } from "../../../native/mediaCommands";
import type { EngineClient } from "../../engine";
import { personalWorkspace } from "../conversations/companyAccess";
import type { ConversationModels } from "../conversations/conversationWiring";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { newestAssistantConversation } from "./assistantConversation";
import { AttachmentSources } from "./attachmentSources";
import type { DraftAttachment } from "./attachments";
import { ComposerDrafts } from "./drafts";
import { readModelCatalogue } from "./modelCatalogue";
import { nativeLocalFiles } from "./nativeLocalFiles";
import { WorkStarts, type WorkSendOutcome } from "./workStart";

// One draft store per window, so the composer finds what the starter put back.
const windowDrafts = new WeakMap<LegacyWindowModel, ComposerDrafts>();

export function draftsOf(window: LegacyWindowModel): ComposerDrafts {
  let drafts = windowDrafts.get(window);
  if (!drafts) {
    drafts = new ComposerDrafts();
    windowDrafts.set(window, drafts);
  }
  return drafts;
}

export type WorkSend = (sessionId: string, prompt: string, attachments: readonly DraftAttachment[]) => Promise<WorkSendOutcome>;

// Until the conversation's send path serves the starter, its first message
// goes out as one submission that starts a turn when the conversation is idle.
export function submitOnce(client: EngineClient): WorkSend {
  return async (sessionId, prompt, attachments) => {
    const wire = attachments.map(({ id, name: _name, byteSize: _size, ...rest }) => ({ ...rest, clientId: id }));
    await client.submit({ sessionId, text: prompt, ...(wire.length ? { attachments: wire } : {}), mode: "start_if_idle" });
    return "started";
  };
}

export interface WorkStarterWiring {
  readonly window: LegacyWindowModel;
  readonly conversations: ConversationModels;
  readonly client: EngineClient;
  readonly setStarting: (starting: boolean) => void;
  readonly send?: WorkSend;
}

export interface WorkStarterModels {
  readonly sources: AttachmentSources;
  readonly starts: WorkStarts;
}

export function createWorkStarterModels({ window, conversations, client, setStarting, send }: WorkStarterWiring): WorkStarterModels {
  const locale = () => window.getSnapshot().locale;
  const features = () => new Set(["composer.attachments.v1"].filter((name) => client.supportsFeature(name)));
  const setError = (text: string) => conversations.conversations.setError(text);
  const home = getHome().catch(() => "");
  const sources = new AttachmentSources({ commands: nativeLocalFiles, locale, features, capabilities: () => null, setError });
  const starts = new WorkStarts({
    locale,
    features,
    setError,
    setStarting,
    openAssistant: async () => {
      const folder = personalWorkspace(await home);
      const state = window.getSnapshot();
      const known = newestAssistantConversation(state.sessions, window.activeSpaceId(), folder);
      if (known) {
        window.openSession(known);
        return known;
      }
      return conversations.conversations.startConversation(folder, null);
    },
    capabilities: async (sessionId) => readModelCatalogue(await client.listModels({ sessionId }))?.capabilities ?? null,
    send: send ?? submitOnce(client),
    putBack: (sessionId, text, attachments) => draftsOf(window).putBack(sessionId, text, attachments),
  });
  return { sources, starts };
}
