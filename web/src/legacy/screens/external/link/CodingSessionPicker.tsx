// The modal picker of a conversation's coding session: the linkable
// sessions of Codex, Claude Code and the managed runtime, the current link,
// and connecting or disconnecting.

import { useEffect, useState } from "react";
import { ModalDialog } from "../../../../ui/dialog/ModalDialog";
import type { EngineClient } from "../../../engine";
import { CodingPickerModel, type CodingLinkModel } from "../../../model/external/link/CodingLinkModel";
import { choiceStamp, engineMark, linkLabel, linkStateLabel, needsRecovery, pickerSessions, SEARCH_LIMIT } from "../../../model/external/link/linkRules";
import { LINK_TEXTS } from "../../../model/external/link/linkTexts";
import type { WindowLocale } from "../../../model/window/LegacyWindowModel";
import { useStore } from "../../conversation/useStore";

export interface CodingSessionPickerProps {
  readonly client: EngineClient;
  readonly link: CodingLinkModel;
  readonly busy: boolean;
  readonly locale: WindowLocale;
  readonly onClose: () => void;
}

export default function CodingSessionPicker({ client, link, busy, locale, onClose }: CodingSessionPickerProps) {
  const texts = LINK_TEXTS[locale];
  const [picker] = useState(() => new CodingPickerModel(client, texts.timedOut));
  const state = useStore(picker);
  const current = useStore(link).view;
  const [search, setSearch] = useState("");
  const [chosen, setChosen] = useState<string | null>(null);
  const [connecting, setConnecting] = useState(false);
  const [setFailed, setSetFailed] = useState(false);
  useEffect(() => {
    void picker.list();
    return () => picker.stop();
  }, [picker]);
  const sessions = pickerSessions(state.sessions, search);
  const selectable = sessions.find((session) => session.id === chosen && !needsRecovery(session)) ?? null;
  const change = async (target: string | null) => {
    if (connecting) return;
    setConnecting(true);
    setSetFailed(false);
    try {
      await link.change(target);
      onClose();
    } catch {
      setSetFailed(true);
      void link.read();
    } finally {
      setConnecting(false);
    }
  };
  return (
    <ModalDialog title={texts.connect} onClose={onClose} closable={!connecting} className="external-picker">
      <span className="external-eyebrow">{texts.eyebrow}</span>
      <p>{texts.intro}</p>
      {busy ? <p role="note">{texts.busy}</p> : null}
      {current.link ? (
        <div className="external-picker-current">
          <strong>{texts.connected}</strong> {current.link.title} · {current.link.sourceId}
          {current.available ? "" : texts.needsChecking}
          <button type="button" className="ui-button" disabled={connecting} onClick={() => void change(null)}>
            {texts.disconnect}
          </button>
        </div>
      ) : null}
      <input type="search" aria-label={texts.search} placeholder={texts.search} maxLength={SEARCH_LIMIT} value={search} onChange={(event) => setSearch(event.target.value)} />
      {state.failedSources.length > 0 ? <p className="external-error">{texts.someFailed + state.failedSources.join(", ")}</p> : null}
      {state.reading && state.sessions.length === 0 ? <p role="status">{texts.readingSessions}</p> : null}
      {!state.reading && sessions.length === 0 ? (
        <div>
          <strong>{texts.noMatchTitle}</strong>
          <p>{texts.noMatchBody}</p>
        </div>
      ) : null}
      <ul className="external-picker-list" role="listbox" aria-label={texts.connect}>
        {sessions.map((session) => (
          <li key={session.id}>
            <button
              type="button"
              role="option"
              aria-selected={chosen === session.id}
              className="external-side-session"
              disabled={state.reading || connecting || busy || needsRecovery(session)}
              onClick={() => setChosen(session.id)}
            >
              <span className="external-badge">{engineMark(session)}</span>
              <span className="external-side-title">{session.title || linkLabel(session, texts)}</span>
              <small>
                {linkLabel(session, texts)} · {session.workspaceName} · {choiceStamp(session)} · {linkStateLabel(session, texts)}
              </small>
            </button>
          </li>
        ))}
      </ul>
      {Object.keys(state.cursors).map((sourceId) => (
        <button key={sourceId} type="button" className="ui-button" onClick={() => void picker.loadMore(sourceId)}>
          {texts.loadMore} · {sourceId}
        </button>
      ))}
      {state.pageError ? <p className="external-error">{texts.pageFailed}</p> : null}
      {setFailed ? <p className="external-error">{texts.setFailed}</p> : null}
      <footer className="external-picker-actions">
        <small>{connecting ? texts.connecting : texts.footer}</small>
        <button type="button" className="ui-button" disabled={connecting} onClick={() => (void picker.list(), void link.read())}>
          {texts.refresh}
        </button>
        <button type="button" className="ui-button ui-button-primary" disabled={!selectable || state.reading || connecting || busy} onClick={() => void change(selectable!.id)}>
          {texts.connectToChat}
        </button>
      </footer>
    </ModalDialog>
  );
}
