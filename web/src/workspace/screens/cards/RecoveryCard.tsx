// The card at the end of the thread when a task stopped unfinished: what
// went wrong, as precisely as the records allow, and the right next step.
// Nothing here runs on its own; every action waits for a click.

import type { Conversation } from "../../core/conversation";
import { recoveryApplies } from "../../model/runs/conversationReadings";
import { CooldownRetry } from "./CooldownRetry";
import { DiagnosticDetails } from "./DiagnosticDetails";
import { recoveryPlan, type RecoveryAction } from "./recoveryPlan";
import { RuntimeVersionNote } from "./RuntimeVersionNote";
import type { RuntimeBinding } from "./versionStatus";
import { useT } from "../../../i18n/TranslationContext";

export interface RecoveryCardProps {
  readonly conversation: Conversation;
  readonly disabled: boolean;
  readonly continueDisabled: boolean;
  readonly dismissedIdentity: string | null;
  readonly runtimeId: string | null;
  readonly loginSource: string | null;
  readonly binding: RuntimeBinding | null;
  readonly runtimeUpdate: { readonly label: string; readonly version: string } | null;
  // The diagnostic text of the run's stage report, when it has one.
  readonly stageDiagnostic?: string | null;
  readonly onContinue: () => void;
  readonly onRepair: () => void;
  readonly onDismiss: () => void;
  readonly onLogin: () => void;
  readonly onRuntimeSettings: () => void;
  readonly onRescan: () => void;
  readonly onNewSession?: () => void;
  readonly onConfirmUpdate?: () => void;
}

const ACTION_LABELS: Readonly<Record<RecoveryAction, string>> = {
  retry: "ws.resume.retry",
  continue: "ws.resume.action",
  cooldownRetry: "ws.resume.retry",
  repair: "ws.resume.repairAction",
  codexLogin: "ws.resume.codexLogin",
  runtimeLogin: "ws.resume.runtimeLogin",
  confirmUpdate: "ws.rf.recoveryConfirm",
  rescan: "ws.runtimeAccess.rescan",
  install: "ws.runtimeAccess.install",
  runtimeSettings: "ws.runtimeDiagnostic.settings",
  retryRestore: "ws.native.retryRestore",
  newSession: "ws.native.new",
  dismiss: "ws.resume.dismiss",
};

const PRIMARY: readonly RecoveryAction[] = ["retry", "continue", "confirmUpdate", "newSession"];

export function RecoveryCard(props: RecoveryCardProps) {
  const { t } = useT();
  const { conversation, disabled, continueDisabled } = props;
  if (!recoveryApplies(conversation, props.dismissedIdentity)) return null;
  const plan = recoveryPlan(
    {
      conversation,
      runtimeId: props.runtimeId,
      loginSource: props.loginSource,
      runtimeUpdate: props.onConfirmUpdate ? props.runtimeUpdate : null,
      canNewSession: props.onNewSession !== undefined,
      nowMs: Date.now(),
    },
    t,
  );
  const continueOff = disabled || continueDisabled || plan.running || plan.continueBlocked;
  const handlers: Readonly<Record<RecoveryAction, [() => void, boolean]>> = {
    retry: [props.onContinue, continueOff],
    continue: [props.onContinue, continueOff],
    cooldownRetry: [props.onContinue, continueOff],
    retryRestore: [props.onContinue, continueOff],
    repair: [props.onRepair, disabled],
    codexLogin: [props.onLogin, disabled],
    runtimeLogin: [props.onLogin, disabled],
    confirmUpdate: [props.onConfirmUpdate ?? (() => {}), disabled || plan.running],
    rescan: [props.onRescan, disabled],
    install: [props.onRuntimeSettings, disabled],
    runtimeSettings: [props.onRuntimeSettings, disabled],
    newSession: [props.onNewSession ?? (() => {}), disabled || plan.running],
    dismiss: [props.onDismiss, disabled || plan.running],
  };
  const identity = JSON.stringify([
    conversation.sessionId ?? null,
    conversation.taskId ?? null,
    conversation.runId ?? null,
    props.runtimeId,
    plan.diagnostic,
  ]);
  return (
    <section key={identity} className="cards-card cards-recovery" role="group" aria-label={plan.title}>
      <header className="cards-head">
        <span className="cards-icon cards-icon-alert" aria-hidden="true">
          !
        </span>
        <h3 className="cards-title">{plan.title}</h3>
      </header>
      {plan.items.map((item, index) => {
        if (item.type === "details") return plan.diagnostic && <DiagnosticDetails key={index} diagnostic={plan.diagnostic} stageReport={props.stageDiagnostic ?? undefined} />;
        if (item.type === "version") return <RuntimeVersionNote key={index} runtimeId={plan.versionRuntime} binding={props.binding} />;
        return (
          <p key={index} className={item.alert ? "cards-alert" : "cards-text"} role={item.alert ? "alert" : undefined}>
            {item.text}
          </p>
        );
      })}
      <div className="cards-actions">
        {plan.actions.map((action) => {
          const [act, off] = handlers[action];
          const label = t(ACTION_LABELS[action]);
          if ((action === "cooldownRetry" || action === "retryRestore") && plan.diagnostic) {
            return <CooldownRetry key={action} diagnostic={plan.diagnostic} disabled={off} label={label} onRetry={act} />;
          }
          return (
            <button
              key={action}
              type="button"
              className={PRIMARY.includes(action) ? "ui-button ui-button-primary" : "ui-button"}
              disabled={off}
              onClick={() => !off && act()}
            >
              {label}
            </button>
          );
        })}
      </div>
    </section>
  );
}
