// A conversation row's actions: rename in place, pin, fork, archive, delete.

import { useState } from "react";
import type { ConversationsModel } from "../../model/conversations/ConversationsModel";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { CONVERSATION_TEXTS } from "./conversationTexts";

export interface ConversationRowActionsProps {
  readonly sessionId: string;
  readonly title: string;
  readonly pinned: boolean;
  readonly locale: WindowLocale;
  readonly conversations: ConversationsModel;
  readonly onTogglePin: () => void;
}

export function ConversationRowActions({ sessionId, title, pinned, locale, conversations, onTogglePin }: ConversationRowActionsProps) {
  const texts = localTexts(CONVERSATION_TEXTS, locale);
  const [open, setOpen] = useState(false);
  const [renaming, setRenaming] = useState<string | null>(null);
  const [renameError, setRenameError] = useState("");
  if (renaming !== null) {
    const close = () => {
      setRenaming(null);
      setRenameError("");
    };
    const save = () =>
      void conversations.renameConversation(sessionId, renaming).then((error) => {
        if (error === null) close();
        else setRenameError(error);
      });
    return (
      <span className="legacy-rename-field">
        <input
          className="legacy-rename"
          aria-label={texts.renameField}
          aria-invalid={renameError !== "" || undefined}
          autoFocus
          value={renaming}
          onChange={(event) => setRenaming(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") save();
            if (event.key === "Escape") close();
          }}
        />
        {renameError ? (
          <span className="legacy-rename-error" role="alert">
            {renameError}
          </span>
        ) : null}
      </span>
    );
  }
  const act = (action: () => void) => () => {
    setOpen(false);
    action();
  };
  return (
    <span className="legacy-row-actions">
      <button type="button" className="legacy-link-button" aria-expanded={open} aria-label={`${texts.rowActions}: ${title}`} onClick={() => setOpen(!open)}>
        ···
      </button>
      {open ? (
        <span className="legacy-row-menu" role="menu">
          <button type="button" role="menuitem" onClick={act(() => setRenaming(title))}>
            {texts.rename}
          </button>
          <button type="button" role="menuitem" onClick={act(onTogglePin)}>
            {pinned ? texts.unpin : texts.pin}
          </button>
          <button type="button" role="menuitem" onClick={act(() => void conversations.forkConversation(sessionId))}>
            {texts.fork}
          </button>
          <button type="button" role="menuitem" onClick={act(() => void conversations.archiveConversation(sessionId))}>
            {texts.archive}
          </button>
          <button type="button" role="menuitem" onClick={act(() => void conversations.deleteConversation(sessionId))}>
            {texts.delete}
          </button>
        </span>
      ) : null}
    </span>
  );
}
