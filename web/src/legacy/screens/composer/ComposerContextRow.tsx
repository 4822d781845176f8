// Above the composer's text field: the "Add context" menu, the open
// conversation's attachment chips and, while files hover the window, the
// drop hint.

import { useEffect } from "react";
import type { ComposerAttachments } from "../../model/composer/composerAttachments";
import { composerText } from "../../model/composer/composerTexts";
import type { ComposerDrafts } from "../../model/composer/drafts";
import { listenForDrops } from "../../model/composer/fileDrops";
import { nativeDrops } from "../../model/composer/nativeLocalFiles";
import type { Locale } from "../../model/composer/runtimeTexts";
import { useStore } from "../conversation/useStore";
import { AddContextMenu, type ContextChoice } from "./AddContextMenu";
import { AttachmentChips } from "./AttachmentChips";

export interface ComposerContextRowProps {
  readonly sessionId: string;
  readonly locale: Locale;
  readonly writable: boolean;
  readonly drafts: ComposerDrafts;
  readonly attachments: ComposerAttachments;
  readonly onSwitchWorkspace: () => void;
}

export function ComposerContextRow({ sessionId, locale, writable, drafts, attachments, onSwitchWorkspace }: ComposerContextRowProps) {
  useStore(drafts);
  const { highlighted } = useStore(attachments.drops);
  useEffect(() => listenForDrops(nativeDrops, (drop) => void attachments.drops.handle(drop)), [attachments]);
  const draft = drafts.draft(sessionId);
  // The pickers add to the conversation that was open when they started.
  const choose = (choice: ContextChoice) => {
    if (choice === "workspace") return onSwitchWorkspace();
    const picking = choice === "folder" ? attachments.sources.pickReferenceFolder() : attachments.sources.pickAttachments(choice === "images" ? "image" : "file");
    void picking.then((added) => drafts.addAttachments(sessionId, added));
  };
  return (
    <div className="composer-context" data-highlighted={highlighted || undefined}>
      <AddContextMenu locale={locale} disabled={!writable} onChoose={choose} />
      <AttachmentChips
        attachments={draft.attachments}
        disabled={!writable}
        removeLabel={(name) => composerText(locale, "remove", { name })}
        onRemove={(id) => drafts.removeAttachment(sessionId, id)}
      />
      {highlighted ? <small className="composer-drop-hint">{composerText(locale, "dropHere")}</small> : null}
    </div>
  );
}
