// The dialog that lists the running tasks blocking a switch to the engine
// that ships with the desktop, with a way to open or stop each.

import { useT } from "../../../i18n/TranslationContext";
import { ModalDialog } from "../../../ui/dialog/ModalDialog";
import type { LegacyLifecycle, LifecycleState } from "../../model/lifecycle";
import "../shared/buttons.css";
import "./engine.css";

export interface EngineSwitchBlockerProps {
  readonly lifecycle: LegacyLifecycle;
  readonly state: LifecycleState;
}

export function EngineSwitchBlocker({ lifecycle, state }: EngineSwitchBlockerProps) {
  const { t } = useT();
  if (!state.restartTaskDialog) return null;
  const rows = lifecycle.taskRows();
  const title =
    rows.length === 0
      ? t("engineRestartTasksFinishedTitle")
      : rows.length === 1
        ? t("engineRestartBlockedOne")
        : t("engineRestartBlockedMany", { count: rows.length });
  return (
    <ModalDialog title={title} className="legacy-engine-blocker" onClose={() => lifecycle.dismissTaskDialog()}>
      <p className="legacy-engine-blocker-eyebrow">{t("engineRestartTaskEyebrow")}</p>
      <button
        type="button"
        className="legacy-engine-blocker-close"
        aria-label={t("engineRestartDismiss")}
        title={t("engineRestartDismiss")}
        onClick={() => lifecycle.dismissTaskDialog()}
      >
        ×
      </button>
      <p className="legacy-engine-blocker-hint">{rows.length === 0 ? t("engineRestartTasksFinishedHint") : t("engineRestartBlockedHint")}</p>
      {rows.length > 0 ? (
        <ul className="legacy-engine-tasks">
          {rows.map((row) => {
            const stopping = row.state === "stopping" || row.sessionId === state.stoppingSessionId;
            return (
              <li key={row.sessionId} className="legacy-engine-task" data-session-id={row.sessionId}>
                <div className="legacy-engine-task-text">
                  <strong>{row.title}</strong>
                  <span>
                    {row.context ? `${row.context} · ` : ""}
                    {stopping ? t("engineTaskStopping") : row.statusLabel}
                  </span>
                </div>
                <div className="legacy-engine-task-actions">
                  <button type="button" className="legacy-button" onClick={() => lifecycle.viewTask(row)}>
                    {t("engineRestartViewTask")}
                  </button>
                  <button type="button" className="legacy-button" disabled={stopping} onClick={() => void lifecycle.stopTask(row.sessionId)}>
                    {t("engineRestartStopTask")}
                  </button>
                </div>
              </li>
            );
          })}
        </ul>
      ) : (
        <div className="dialog-actions">
          <button type="button" className="legacy-button legacy-button-primary" onClick={() => void lifecycle.restartEngine()}>
            {t("engineRestartNow")}
          </button>
        </div>
      )}
    </ModalDialog>
  );
}
