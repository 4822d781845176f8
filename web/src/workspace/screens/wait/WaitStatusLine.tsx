// The line at the end of the thread while a colleague works: what it does,
// how long it has taken, a hint when it looks stuck, Stop; or, when the run
// failed, what can be done about it.

import { useEffect, useState } from "react";
import type { ConversationModel } from "../shared/conversationModel";
import { selectedAgent } from "../../model/keys";
import { ElapsedCounter } from "./ElapsedCounter";
import { NewSessionDialog } from "./NewSessionDialog";
import { useWaitReading } from "./useWaitState";
import {
  SETTINGS_ACTIONS,
  canStop,
  cooldownRemainingMs,
  failureActions,
  retryAllowed,
  showsFailure,
  type WaitAction,
} from "./waitActions";
import { activityText, phaseText } from "./waitText";
import "../../../ui/controls/controls.css";
import "./wait.css";
import { useT } from "../../../i18n/TranslationContext";

export interface WaitStatusLineProps {
  readonly model: ConversationModel;
  readonly agentName: string;
  readonly runtimeLabel: string;
  readonly disabled: boolean;
  readonly onOpenRuntimeSettings: () => void;
}

// Redraws every second while a retry cooldown lasts.
function useCooldown(remainingAt: () => number): number {
  const [, setTick] = useState(0);
  const remaining = remainingAt();
  useEffect(() => {
    if (remaining <= 0) return;
    const timer = setTimeout(() => setTick((count) => count + 1), Math.min(1000, remaining));
    return () => clearTimeout(timer);
  });
  return remaining;
}

export function WaitStatusLine({ model, agentName, runtimeLabel, disabled, onOpenRuntimeSettings }: WaitStatusLineProps) {
  const { t } = useT();
  const reading = useWaitReading(model);
  const [dialog, setDialog] = useState(false);
  const workspace = reading?.view.workspace ?? null;
  const runtimeId = selectedAgent(workspace)?.runtime?.id ?? null;
  const conversation = reading?.conversation;
  const cooldown = useCooldown(() => (conversation ? cooldownRemainingMs(conversation, runtimeId, Date.now()) : 0));
  if (!reading || !workspace || !conversation) return null;

  const { state, entry, report, view } = reading;
  const enabled = !disabled;
  const stoppable = canStop(enabled, conversation, entry);
  const running = conversation.state === "running" || conversation.state === "draining";

  const act = (action: WaitAction) => {
    if (!enabled) return;
    if (action === "stop") {
      if (stoppable) void model.cancel();
    } else if (action === "verify") void model.verifyPending();
    else if (action === "retry") {
      if (cooldown <= 0) void model.send(true);
    } else if (action === "new-session") setDialog(true);
    else if (SETTINGS_ACTIONS.includes(action)) onOpenRuntimeSettings();
  };

  const newSession = dialog && (
    <NewSessionDialog
      running={running}
      canStop={stoppable}
      renewDisabled={disabled || view.sending || view.pendingUnknown}
      onStop={() => act("stop")}
      onRenew={() => void model.newNativeSession()}
      onClose={() => setDialog(false)}
    />
  );

  if (showsFailure(conversation, report)) {
    const actions = failureActions(state.phase, report!.errorKind, retryAllowed(conversation, view.pendingUnknown, view.runtimeBlocked));
    return (
      <div className="wait-failure" role="alert">
        <p>{t(`ws.wait.failure.${report!.errorKind}`)}</p>
        {cooldown > 0 && <p className="wait-cooldown">{t("ws.runtimeDiagnostic.cooldown", { seconds: Math.ceil(cooldown / 1000) })}</p>}
        <div className="wait-actions">
          {actions.map((action) => (
            <button key={action} type="button" className={action === actions[0] ? "ui-button ui-button-primary" : "ui-button"} disabled={disabled || (action === "retry" && cooldown > 0)} onClick={() => act(action)}>
              {t(`ws.wait.action.${action}`)}
            </button>
          ))}
        </div>
        {newSession}
      </div>
    );
  }

  const preview = model.getAssistantPreviewSnapshot();
  if (!state.visible || preview !== null) return newSession || null;

  const urgent = state.hint === "silent" || state.hint === "no_first";
  const activity = activityText(t, state);
  const renewable = state.hint === "long_history" && model.supportsNativeSessions() && Boolean(conversation.nativeSession);
  return (
    <div className="wait-line" role="status" data-phase={state.phase} data-hint={state.hint ?? undefined}>
      <div className="wait-line-main">
        <span className="wait-dot" aria-hidden="true" />
        <span className="wait-phase">
          {agentName} · {phaseText(t, state, runtimeLabel)}
        </span>
        {state.showSeconds && entry ? (
          <ElapsedCounter
            label={t("ws.wait.elapsed")}
            frozenMs={state.phase === "finalizing" ? state.elapsedMs : entry.completedElapsedMs}
            startedAtMs={entry.startedAtMs}
            clock={model.waitClock}
          />
        ) : (
          <span className="wait-spacer" />
        )}
        {state.phase === "unknown" ? (
          <button type="button" className="ui-button" disabled={disabled} onClick={() => act("verify")}>
            {t("ws.wait.action.verify")}
          </button>
        ) : (
          <button type="button" className={urgent ? "ui-button wait-stop wait-stop-urgent" : "ui-button wait-stop"} disabled={!stoppable} onClick={() => act("stop")}>
            {t("ws.wait.action.stop")}
          </button>
        )}
      </div>
      {activity && <div className="wait-activity">{activity}</div>}
      {state.hint && (
        <div className="wait-hint">
          {t(`ws.wait.hint.${state.hint}`, { runtime: runtimeLabel })}
          {state.highEffort && ` ${t("ws.wait.hint.high")}`}
          {renewable && (
            <button type="button" className="ui-button" disabled={disabled} onClick={() => act("new-session")}>
              {t("ws.wait.action.new-session")}
            </button>
          )}
        </div>
      )}
      {newSession}
    </div>
  );
}
