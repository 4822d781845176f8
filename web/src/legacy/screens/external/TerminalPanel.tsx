// The managed session's terminal in the inspector's dock: the live mirror
// when the engine streams, else text snapshots read every second.

import { lazy, Suspense, useEffect, useMemo, useRef, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { EngineClient } from "../../engine";
import type { ExternalSessionsModel } from "../../model/external/ExternalSessionsModel";
import type { DockMode } from "../../model/dock/surfaceTabs";
import type { ExternalSession } from "../../model/external/externalRecords";
import { SnapshotPoller } from "../../model/external/terminal/SnapshotPoller";
import { readTerminalSnapshot, terminalCallbacks, terminalStreaming } from "../../model/external/terminalOperations";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { useStore } from "../conversation/useStore";
import { TERMINAL_TEXTS } from "./terminalTexts";

const ExternalNativeTerminalSurface = lazy(() => import("./ExternalNativeTerminalSurface"));

export interface TerminalPanelProps {
  readonly model: ExternalSessionsModel;
  readonly client: EngineClient;
  readonly session: ExternalSession;
  readonly locale: WindowLocale;
  readonly actionError: string;
  readonly mode: DockMode;
  readonly onModeChange: (mode: DockMode) => void;
  readonly onClose: () => void;
}

export function TerminalPanel({ model, client, session, locale, actionError, mode, onModeChange, onClose }: TerminalPanelProps) {
  const { t } = useT();
  const texts = TERMINAL_TEXTS[locale];
  const streaming = terminalStreaming(client);
  const host = useMemo(() => ({ client: () => client, session: () => model.selected(), text: t }), [client, model, t]);
  const callbacks = useMemo(() => terminalCallbacks(host), [host]);
  return (
    <section className="external-dock" aria-label={texts.dockKind} data-mode={mode}>
      <header className="external-dock-head">
        <span className="external-eyebrow">{texts.dockKind}</span>
        <strong>{session.title}</strong>
        <small>
          {texts.dockSource} · {session.workspaceName} · {session.agentKind === "claude" ? "Claude Code" : "Codex"}
        </small>
        <button type="button" className="ui-button" onClick={() => onModeChange(mode === "docked" ? "maximized" : "docked")}>
          {mode === "docked" ? texts.dockFullWidth : texts.dockRestore}
        </button>
        <button type="button" className="ui-button" onClick={onClose}>
          {texts.dockClose}
        </button>
      </header>
      {streaming ? (
        <Suspense fallback={<p role="status">{t("externalSessionsLoadingTranscript")}</p>}>
          <ExternalNativeTerminalSurface sessionId={session.id} locale={locale} callbacks={callbacks} />
        </Suspense>
      ) : (
        <SnapshotView key={session.id} model={model} session={session} read={() => readTerminalSnapshot(host)} notice={texts.snapshotNotice} refresh={texts.refresh} actionError={actionError} />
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
  const readRef = useRef(read);
  readRef.current = read;
  const sessionId = session.id;
  const [poller] = useState(
    () =>
      new SnapshotPoller(sessionId, {
        read: () => readRef.current(),
        failed: () => model.getSnapshot().sessions.find((entry) => entry.id === sessionId)?.state === "error",
        stored: (answer) => model.noteSnapshot(sessionId, answer),
        failedRead: () => model.markSessionError(sessionId),
      }),
  );
  const state = useStore(poller);
  useEffect(() => {
    poller.start();
    return () => poller.stop();
  }, [poller]);
  return (
    <div className="external-snapshot">
      <div className="external-terminal-bar">
        <span>{notice}</span>
        <button type="button" className="ui-button" disabled={state.loading} onClick={() => poller.start()}>
          {refresh}
        </button>
      </div>
      {state.error || actionError ? <p className="external-error">{state.error || actionError}</p> : null}
      <pre>{state.text || t("externalSessionsTerminalEmpty")}</pre>
    </div>
  );
}
