// The managed session's terminal in the inspector's dock: the live mirror
// when the engine streams, else text snapshots read every second.

import { lazy, Suspense, useEffect, useMemo, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { EngineClient } from "../../engine";
import type { ExternalSessionsModel } from "../../model/external/ExternalSessionsModel";
import type { ExternalSession } from "../../model/external/externalRecords";
import { messageOf } from "../../model/external/externalRules";
import { readTerminalSnapshot, terminalCallbacks, terminalStreaming } from "../../model/external/terminalOperations";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { TERMINAL_TEXTS } from "./terminalTexts";

const ExternalNativeTerminalSurface = lazy(() => import("./ExternalNativeTerminalSurface"));

export const SNAPSHOT_INTERVAL_MS = 1_000;

export interface TerminalPanelProps {
  readonly model: ExternalSessionsModel;
  readonly client: EngineClient;
  readonly session: ExternalSession;
  readonly locale: WindowLocale;
  readonly actionError: string;
  readonly onClose: () => void;
}

export function TerminalPanel({ model, client, session, locale, actionError, onClose }: TerminalPanelProps) {
  const { t } = useT();
  const texts = TERMINAL_TEXTS[locale];
  const streaming = terminalStreaming(client);
  const host = useMemo(() => ({ client: () => client, session: () => model.selected(), text: t }), [client, model, t]);
  const callbacks = useMemo(() => terminalCallbacks(host), [host]);
  return (
    <section className="external-dock" aria-label={texts.dockKind}>
      <header className="external-dock-head">
        <span className="external-eyebrow">{texts.dockKind}</span>
        <strong>{session.title}</strong>
        <small>
          {texts.dockSource} · {session.workspaceName} · {session.agentKind === "claude" ? "Claude Code" : "Codex"}
        </small>
        <button type="button" className="ui-button" onClick={onClose}>
          {texts.dockClose}
        </button>
      </header>
      {streaming ? (
        <Suspense fallback={<p role="status">{t("externalSessionsLoadingTranscript")}</p>}>
          <ExternalNativeTerminalSurface sessionId={session.id} locale={locale} callbacks={callbacks} />
        </Suspense>
      ) : (
        <SnapshotView model={model} session={session} read={() => readTerminalSnapshot(host)} notice={texts.snapshotNotice} refresh={texts.refresh} actionError={actionError} />
      )}
    </section>
  );
}

interface SnapshotViewProps {
  readonly model: ExternalSessionsModel;
  readonly session: ExternalSession;
  readonly read: () => Promise<unknown>;
  readonly notice: string;
  readonly refresh: string;
  readonly actionError: string;
}

function SnapshotView({ model, session, read, notice, refresh, actionError }: SnapshotViewProps) {
  const { t } = useT();
  const [text, setText] = useState<string | null>(null);
  const [error, setError] = useState("");
  const [loading, setLoading] = useState(false);
  const [round, setRound] = useState(0);
  const sessionId = session.id;
  const failed = session.state === "error";
  useEffect(() => {
    let live = true;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const poll = async () => {
      setLoading(true);
      try {
        const answer = await read();
        if (!live) return;
        const record = answer !== null && typeof answer === "object" ? (answer as Record<string, unknown>) : {};
        if (record.sessionId !== undefined && record.sessionId !== sessionId) return;
        setText(typeof record.text === "string" ? record.text : "");
        setError("");
        model.noteSnapshot(sessionId, answer);
      } catch (caught) {
        if (!live) return;
        setError(messageOf(caught));
        model.markSessionError(sessionId);
        return;
      } finally {
        if (live) setLoading(false);
      }
      if (live && !failed) timer = setTimeout(() => void poll(), SNAPSHOT_INTERVAL_MS);
    };
    void poll();
    return () => {
      live = false;
      if (timer !== null) clearTimeout(timer);
    };
    // `read` is rebuilt each render; the session and a manual refresh restart polling.
  }, [sessionId, failed, round, model]); // eslint-disable-line react-hooks/exhaustive-deps
  return (
    <div className="external-snapshot">
      <div className="external-terminal-bar">
        <span>{notice}</span>
        <button type="button" className="ui-button" disabled={loading} onClick={() => setRound((value) => value + 1)}>
          {refresh}
        </button>
      </div>
      {error || actionError ? <p className="external-error">{error || actionError}</p> : null}
      <pre>{text || t("externalSessionsTerminalEmpty")}</pre>
    </div>
  );
}
