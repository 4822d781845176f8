// Continuing a writable coding session: send, or steer a running turn that
// accepts follow-ups, and stop a turn.

import { useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { ExternalSessionsModel } from "../../model/external/ExternalSessionsModel";
import type { ExternalSession, ExternalSource, ExternalTranscript } from "../../model/external/externalRecords";
import { composerRules, type Phase } from "../../model/external/externalRules";
import type { SessionNotes } from "./sessionMemory";

export interface SessionComposerProps {
  readonly model: ExternalSessionsModel;
  readonly session: ExternalSession;
  readonly source: ExternalSource | null;
  readonly transcript: ExternalTranscript;
  readonly phase: Phase;
  readonly approvalPending: boolean;
  readonly questionOpen: boolean;
  readonly notes: SessionNotes;
}

export function SessionComposer({ model, session, source, transcript, phase, approvalPending, questionOpen, notes }: SessionComposerProps) {
  const { t } = useT();
  const [draft, setShownDraft] = useState(notes.draft);
  const setDraft = (next: string | ((current: string) => string)) =>
    setShownDraft((current) => {
      const value = typeof next === "function" ? next(current) : next;
      notes.draft = value;
      return value;
    });
  const rules = composerRules({ phase, source, session, transcript, approvalPending, questionOpen });
  const send = () => {
    const text = draft.trim();
    if (text === "" || rules.disabled) return;
    setDraft("");
    const sent = rules.steer ? model.steer(text) : model.submit(text);
    // A failed send puts its text back only when nothing new was typed.
    sent.catch(() => setDraft((current) => (current === "" ? text : current)));
  };
  return (
    <div className="external-composer">
      <strong>{t(rules.titleKey)}</strong>
      <p>{t(rules.bodyKey)}</p>
      <textarea
        rows={3}
        value={draft}
        placeholder={t(rules.placeholderKey)}
        aria-label={t(rules.placeholderKey)}
        disabled={rules.disabled}
        onChange={(event) => setDraft(event.target.value)}
        onKeyDown={(event) => {
          if (event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing) return;
          event.preventDefault();
          send();
        }}
      />
      <div className="external-composer-actions">
        {rules.showStop ? (
          <button type="button" className="ui-button" disabled={rules.stopDisabled} onClick={() => void model.interrupt()}>
            {t("externalSessionsStop")}
          </button>
        ) : null}
        <button type="button" className="ui-button ui-button-primary" disabled={rules.disabled || draft.trim() === ""} onClick={send}>
          {t(rules.sendKey)}
        </button>
      </div>
    </div>
  );
}
