// The software updates page: what the update controller is doing, what the
// user can do next, the automatic-check switch and the version information.

import { useState, useSyncExternalStore } from "react";
import { copyText } from "../../../../ui/markdown/copyText";
import type { DesktopUpdateInfo } from "../../../model/desktop";
import type { Translate } from "../../../../i18n/translator";
import { IDLE_UPDATE_STATE, type DesktopUpdateController, type DesktopUpdateState } from "../../../model/DesktopUpdateController";
import { useT } from "../../../../i18n/TranslationContext";

export interface UpdatesPageProps {
  readonly controller: DesktopUpdateController | null;
  readonly info: DesktopUpdateInfo | null;
}

const noController = () => () => {};

export function progressText(downloaded: number, total: number | null): string {
  if (total && total > 0) return `${Math.min(100, Math.floor((downloaded / total) * 100))}%`;
  return `${Math.round(downloaded / 1024)} KB`;
}

function titleOf(state: DesktopUpdateState, t: Translate): string {
  switch (state.phase) {
    case "latest":
      return t(state.preferences.lastChecked !== null ? "ws.updates.latest" : "ws.updates.checkTitle");
    case "checking":
      return t("ws.updates.checking");
    case "available":
      return t("ws.updates.available", { version: state.version });
    case "downloading":
      return t("ws.updates.downloading", { version: state.version });
    case "ready":
      return t("ws.updates.ready");
    default:
      return t("ws.updates.failed");
  }
}

function VersionFacts({ info }: { readonly info: DesktopUpdateInfo | null }) {
  const { t } = useT();
  const [copied, setCopied] = useState(false);
  const copy = async () => {
    if (!info) return;
    const text = `Tavo Desktop ${info.desktop}\nCore ${info.engine}\n${info.channel} / ${info.arch}`;
    setCopied(await copyText(text));
  };
  return (
    <section className="settings-card-block">
      <h3>{t("ws.updates.version")}</h3>
      <dl className="settings-facts">
        {[
          [t("ws.updates.desktop"), info?.desktop],
          [t("ws.updates.engine"), info?.engine],
          [t("ws.updates.channel"), info?.channel],
          [t("ws.updates.arch"), info?.arch],
        ].map(([name, text]) => (
          <div key={name}>
            <dt>{name}</dt>
            <dd>{text || "—"}</dd>
          </div>
        ))}
      </dl>
      <button type="button" className="ui-button" disabled={!info} onClick={() => void copy()}>
        {t(copied ? "ws.updates.copied" : "ws.updates.copy")}
      </button>
    </section>
  );
}

export function UpdatesPage({ controller, info }: UpdatesPageProps) {
  const { t, locale } = useT();
  const state = useSyncExternalStore(controller?.subscribe ?? noController, () => controller?.getSnapshot() ?? IDLE_UPDATE_STATE);
  if (info?.isolatedCandidate) {
    return (
      <section className="settings-section">
        <h3>{t("ws.updates.candidate")}</h3>
        <p>{t("ws.updates.candidateNote")}</p>
        <VersionFacts info={info} />
      </section>
    );
  }
  const { phase, preferences } = state;
  const symbol = phase === "latest" && preferences.lastChecked !== null ? "✓" : phase === "error" ? "!" : "↻";
  let line = info ? t("ws.updates.current", { version: info.desktop }) : t("ws.updates.reading");
  if (phase === "ready") line = t("ws.updates.readyNote");
  else if (phase === "downloading") line = t("ws.updates.working");
  else if (phase === "checking") line = t("ws.updates.checkNote");
  const percent = state.total ? Math.min(100, Math.floor((state.downloaded / state.total) * 100)) : undefined;
  const lastChecked =
    preferences.lastChecked !== null
      ? t("ws.updates.lastChecked", { time: new Date(preferences.lastChecked).toLocaleString(locale) })
      : t("ws.updates.neverChecked");

  return (
    <section className="settings-section" aria-label={t("ws.settings.page.updates")}>
      <p className="settings-note">{t("ws.updates.cadence")}</p>
      <div className="settings-update-card" data-phase={phase}>
        <span className="settings-update-symbol" aria-hidden="true">
          {symbol}
        </span>
        <div>
          <h3>{titleOf(state, t)}</h3>
          <p>{line}</p>
          {phase === "available" && state.notes && (
            <details>
              <summary>{t("ws.updates.notes")}</summary>
              <pre>{state.notes}</pre>
            </details>
          )}
          {phase === "downloading" && (
            <div className="settings-progress">
              <progress aria-label={t("ws.updates.progress")} max={100} value={percent} />
              <span>{progressText(state.downloaded, state.total)}</span>
            </div>
          )}
          <div className="settings-actions">
            {(phase === "latest" || phase === "error") && controller && (
              <button type="button" className="ui-button ui-button-primary" onClick={() => void controller.check()}>
                {t("ws.updates.check")}
              </button>
            )}
            {phase === "available" && controller && (
              <>
                <button type="button" className="ui-button ui-button-primary" onClick={() => void controller.download()}>
                  {t("ws.updates.download")}
                </button>
                <button type="button" className="ui-button" onClick={() => controller.later()}>
                  {t("ws.updates.remind")}
                </button>
                <button type="button" className="ui-button" onClick={() => controller.skip()}>
                  {t("ws.updates.skip")}
                </button>
              </>
            )}
            {phase === "ready" && controller && (
              <>
                <button type="button" className="ui-button ui-button-primary" disabled={state.installing} onClick={() => void controller.restart()}>
                  {t(state.installing ? "ws.updates.installing" : "ws.updates.restart")}
                </button>
                <button type="button" className="ui-button" disabled={state.installing} onClick={() => controller.hideNotice()}>
                  {t("ws.updates.later")}
                </button>
              </>
            )}
          </div>
          {state.message && <p role="status">{t(state.message)}</p>}
        </div>
      </div>
      <label className="settings-toggle">
        <input type="checkbox" checked={preferences.autoCheck} disabled={!controller} onChange={(event) => controller?.setAutoCheck(event.target.checked)} />
        <span>
          {t("ws.updates.auto")} <small>{lastChecked}</small>
        </span>
      </label>
      <div className="settings-toggle">
        <span>
          {t("ws.updates.preview")} <small>{t("ws.updates.future")}</small>
        </span>
        <input type="checkbox" checked={false} disabled aria-label={t("ws.updates.previewFuture")} readOnly />
      </div>
      <VersionFacts info={info} />
    </section>
  );
}
