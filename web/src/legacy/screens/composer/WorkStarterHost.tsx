// The work starter in the empty chat place, bound to the window's
// conversations, the desktop's local files and one engine client.

import { useMemo, useState } from "react";
import type { EngineClient } from "../../engine";
import { createWorkStarterModels, type WorkSend } from "../../model/composer/composerWiring";
import { useTalkModels } from "../talk/TalkContext";
import { nativeDrops } from "../../model/composer/nativeLocalFiles";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import { pasteImages } from "./pastedFiles";
import { WorkStarter } from "./WorkStarter";

export interface WorkStarterHostProps {
  readonly model: LegacyWindowModel;
  readonly conversations: ConversationModels;
  readonly client: EngineClient;
  readonly locale: "en" | "zh";
  readonly send?: WorkSend;
}

export function WorkStarterHost({ model, conversations, client, locale, send: given }: WorkStarterHostProps) {
  const [starting, setStarting] = useState(false);
  const talk = useTalkModels();
  // The conversation's own send path, so the first message behaves like any other.
  const send = useMemo<WorkSend | undefined>(() => given ?? (talk ? (id, prompt, attachments) => talk.send.sendMessage(id, prompt, attachments.map((file) => ({ ...file }))) : undefined), [given, talk]);
  const { sources, starts } = useMemo(
    () => createWorkStarterModels({ window: model, conversations, client, setStarting, send }),
    [model, conversations, client, send],
  );
  return (
    <WorkStarter
      locale={locale}
      busy={starting}
      onStart={(request) => starts.start(request)}
      onPickFiles={(kind) => sources.pickAttachments(kind)}
      onPickDirectory={() => sources.pickReferenceFolder()}
      onPasteImages={(event) => pasteImages(sources, event)}
      onDropPaths={(paths) => sources.classifyDroppedPaths(paths)}
      subscribeDrops={nativeDrops}
    />
  );
}
