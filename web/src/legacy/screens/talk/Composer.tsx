// Writing to the conversation: Enter sends (Shift+Enter breaks the line),
// the draft is kept per conversation, and it comes back when nothing was sent.
import { useEffect, useState, type KeyboardEvent } from "react";
import { appendToDraft } from "../../model/dock/dockRules";
import { onDraftInsert } from "../../model/drafts/draftInserts";
import { useT } from "../../../i18n/TranslationContext";
import { canSendDraft, isComposingKey } from "../../model/drafts/draftRules";
import type { TalkModels } from "../../model/turns/talkModels";
import { ComposerInputRow } from "./ComposerInputRow";

export interface ComposerProps {
  readonly models: TalkModels;
  readonly sessionId: string;
  readonly busy: boolean;
  readonly readOnly: boolean;
  // An attachment the model cannot take, or a model no longer authorized.
  readonly blocked?: boolean;
  // Text another screen prepared for this conversation (a colleague's creation prompt), taken once.
  readonly takeStaged?: () => string | null;
  readonly stagedWaiting?: boolean;
}

export function Composer({ models, sessionId, busy, readOnly, blocked = false, takeStaged, stagedWaiting }: ComposerProps) {
  const { t } = useT();
  const [draft, setDraftState] = useState(() => models.drafts.get(sessionId) ?? "");
  const setDraft = (value: string | ((current: string) => string)) =>
    setDraftState((current) => {
      const next = typeof value === "function" ? value(current) : value;
      models.drafts.set(sessionId, next);
      return next;
    });
  useEffect(() => {
    if (!stagedWaiting || !takeStaged) return;
    const staged = takeStaged();
    if (!staged) return;
    // Only an empty draft takes it: what the person typed is never replaced.
    setDraftState((current) => {
      if (current !== "") return current;
      models.drafts.set(sessionId, staged);
      return staged;
    });
  }, [stagedWaiting, takeStaged, models, sessionId]);
  // Tools beside the conversation add to the draft and hand the focus back.
  useEffect(
    () =>
      onDraftInsert(sessionId, (text) => {
        setDraftState((current) => {
          const next = appendToDraft(current, text);
          models.drafts.set(sessionId, next);
          return next;
        });
        requestAnimationFrame(() => document.querySelector<HTMLTextAreaElement>(".talk-composer-box")?.focus());
      }),
    [sessionId, models],
  );
  const canSend = !readOnly && canSendDraft({ text: draft, attachments: [] }, blocked ? "blocked" : null);

  const send = () => {
    if (!canSend) return;
    const sent = draft.trim();
    setDraft("");
    void models.actions.sendComposer(sessionId, sent).then((restore) => {
      // What was typed meanwhile stays after the message that came back.
      if (restore) setDraft((typed) => (typed ? `${sent}\n${typed}` : sent));
    });
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter" || event.shiftKey || isComposingKey(event)) return;
    event.preventDefault();
    send();
  };
  return (
    <ComposerInputRow
      value={draft}
      placeholder={t("placeholder")}
      busy={busy}
      canSend={canSend}
      disabled={readOnly}
      sendLabel={t("send")}
      stopLabel={t("stop")}
      onChange={setDraft}
      onKeyDown={onKeyDown}
      onSend={send}
      onStop={() => void models.send.interruptSession(sessionId)}
    />
  );
}
