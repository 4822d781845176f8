// Writing to the conversation: Enter sends (Shift+Enter breaks the line),
// the draft and its attachments are kept per conversation, and they come
// back when nothing was sent.
import { useEffect, useRef, type ClipboardEvent, type KeyboardEvent } from "react";
import { onDraftInsert } from "../../model/drafts/draftInserts";
import { useT } from "../../../i18n/TranslationContext";
import { canSendDraft, isComposingKey } from "../../model/drafts/draftRules";
import type { AttachmentSources } from "../../model/composer/attachmentSources";
import type { ComposerDrafts } from "../../model/composer/drafts";
import type { GateVerdict } from "../../model/composer/sendGate";
import { insertMention, type MentionList } from "../../model/composer/mentions";
import type { TalkModels } from "../../model/turns/talkModels";
import { MentionPicker, handleMentionKey } from "../composer/MentionPicker";
import { pasteImages } from "../composer/pastedFiles";
import { useStore } from "../conversation/useStore";
import { ComposerInputRow } from "./ComposerInputRow";

export type SendGate = (sessionId: string, text: string, hasAttachments: boolean) => Promise<GateVerdict>;

export interface ComposerProps {
  readonly models: TalkModels;
  readonly drafts: ComposerDrafts;
  readonly sessionId: string;
  readonly busy: boolean;
  readonly readOnly: boolean;
  // An attachment the model cannot take, or a model no longer authorized.
  readonly blocked?: boolean;
  readonly mentions?: MentionList;
  readonly sources?: AttachmentSources;
  readonly gate?: SendGate;
  // Text another screen prepared for this conversation (a colleague's creation prompt), taken once.
  readonly takeStaged?: () => string | null;
  readonly stagedWaiting?: boolean;
}

export function Composer({ models, drafts, sessionId, busy, readOnly, blocked = false, mentions, sources, gate, takeStaged, stagedWaiting }: ComposerProps) {
  const { t } = useT();
  const box = useRef<HTMLTextAreaElement>(null);
  useStore(drafts);
  const draft = drafts.draft(sessionId);
  useEffect(() => {
    if (!stagedWaiting || !takeStaged) return;
    const staged = takeStaged();
    // Only an empty draft takes it: what the person typed is never replaced.
    if (staged && drafts.draft(sessionId).text === "") drafts.setText(sessionId, staged);
  }, [stagedWaiting, takeStaged, drafts, sessionId]);
  // Tools beside the conversation add to the draft and hand the focus back.
  useEffect(
    () =>
      onDraftInsert(sessionId, (text) => {
        drafts.appendText(sessionId, text);
        requestAnimationFrame(() => box.current?.focus());
      }),
    [sessionId, drafts],
  );
  const canSend = !readOnly && canSendDraft(draft, blocked ? "blocked" : null);

  const send = async () => {
    if (!canSend) return;
    const sent = draft.text.trim();
    const files = draft.attachments;
    drafts.clear(sessionId);
    mentions?.close();
    const verdict: GateVerdict = gate ? await gate(sessionId, sent, files.length > 0) : { kind: "send" };
    if (verdict.kind === "taken") return;
    // What was typed meanwhile stays after the message that came back.
    const restore =
      verdict.kind === "held" ||
      (await models.actions.sendComposer(sessionId, sent, files.map((file) => ({ ...file })), verdict.expected ? { expected: verdict.expected } : {}));
    if (restore) drafts.putBack(sessionId, sent, files);
  };
  const pick = (value: string) => {
    const state = mentions?.getSnapshot();
    if (!state) return;
    const caret = box.current?.selectionStart ?? draft.text.length;
    const next = insertMention(draft.text, caret, state.mode, value);
    drafts.setText(sessionId, next.text);
    mentions?.close();
    requestAnimationFrame(() => {
      box.current?.focus();
      box.current?.setSelectionRange(next.caret, next.caret);
    });
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (isComposingKey(event)) return;
    if (mentions && handleMentionKey(mentions, event, pick)) return;
    if (event.key !== "Enter" || event.shiftKey) return;
    event.preventDefault();
    void send();
  };
  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    if (!sources) return;
    void pasteImages(sources, event)?.then((added) => drafts.addAttachments(sessionId, added));
  };
  return (
    <>
      {mentions ? <MentionPicker mentions={mentions} onPick={pick} /> : null}
      <ComposerInputRow
        value={draft.text}
        boxRef={box}
        placeholder={t("placeholder")}
        busy={busy}
        canSend={canSend}
        disabled={readOnly}
        sendLabel={t("send")}
        stopLabel={t("stop")}
        onChange={(text, caret) => {
          drafts.setText(sessionId, text);
          mentions?.update(text, caret);
        }}
        onKeyDown={onKeyDown}
        onPaste={onPaste}
        onSend={() => void send()}
        onStop={() => void models.send.interruptSession(sessionId)}
      />
    </>
  );
}
