// The desktop update notice above the window: offered, downloading with its
// progress, ready to restart, or needing attention.

import { useT } from "../../../i18n/TranslationContext";
import type { LegacyLifecycle, LifecycleState } from "../../model/lifecycle";
import "../shared/buttons.css";
import "./update.css";

export function progressPercent(downloaded: number, total: number | undefined): number | null {
  if (!total || total <= 0) return null;
  return Math.min(100, Math.round((downloaded * 100) / total));
}

export interface DesktopUpdateNoticeProps {
  readonly lifecycle: LegacyLifecycle;
  readonly state: LifecycleState;
}

export function DesktopUpdateNotice({ lifecycle, state }: DesktopUpdateNoticeProps) {
  const { t } = useT();
  if (!lifecycle.showsUpdateNotice()) return null;
  const update = state.update;
  const version = update.stagedVersion || update.availableVersion;
  const failed = update.statusTone === "error";
  const title = update.downloaded
    ? "updateReadyTitle"
    : update.downloading
      ? "updateDownloadingTitle"
      : failed
        ? "updateFailedTitle"
        : "updateNoticeTitle";
  const body = update.downloaded
    ? t("updateNoticeReadyBody")
    : update.downloading
      ? t("updateDownloadingBody")
      : failed
        ? `${t("updateFailureHint")} ${update.statusText}`
        : t("updateNoticeBody");
  const percent = update.progress ? progressPercent(update.progress.downloaded, update.progress.total) : null;
  return (
    <section className="legacy-update-notice" data-tone={update.statusTone} aria-label={t("desktopUpdateLabel")}>
      <p className="legacy-update-label">
        {t("desktopUpdateLabel")}
        {version && <span> v{version}</span>}
      </p>
      <h2 className="legacy-update-title">{t(title)}</h2>
      <p className="legacy-update-body">{body}</p>
      {update.downloading && (
        <div
          className="legacy-update-progress"
          role="progressbar"
          aria-label={t("updateProgressLabel")}
          aria-valuemin={0}
          aria-valuemax={100}
          {...(percent === null ? {} : { "aria-valuenow": percent })}
        >
          <div className={percent === null ? "legacy-update-bar indeterminate" : "legacy-update-bar"} style={percent === null ? undefined : { width: `${percent}%` }} />
        </div>
      )}
      {(update.downloaded || update.statusTone === "warning") && update.statusText && <p className="legacy-update-status">{update.statusText}</p>}
      <div className="legacy-update-actions">
        {update.downloaded && (
          <button type="button" className="legacy-button legacy-button-primary" onClick={() => void lifecycle.applyDownloadedUpdate()}>
            {t("restartNow")}
          </button>
        )}
        {!update.downloading && !update.downloaded && (
          <button type="button" className="legacy-button legacy-button-primary" onClick={() => void lifecycle.downloadDesktopUpdate()}>
            {t(failed ? "updateRetry" : "updateNow")}
          </button>
        )}
        {!update.downloading && (
          <button type="button" className="legacy-button" onClick={() => lifecycle.snoozeDesktopUpdate()}>
            {t("updateLater")}
          </button>
        )}
        <button type="button" className="legacy-link" onClick={() => lifecycle.openUpdateDetails()}>
          {t("updateDetails")}
        </button>
      </div>
    </section>
  );
}
