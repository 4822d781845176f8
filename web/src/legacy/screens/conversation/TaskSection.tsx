// The task's progress under the transcript: what it waits on, an expired
// sign-in, copy-only commands, why the engine paused it, and the decision
// card when it waits on a choice. Nothing here is ever run.

import { useEffect, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { copyText } from "../../../ui/markdown/copyText";
import { visibleMessageText } from "../../../ui/markdown/visibleText";
import type { ExecutionView } from "../../model/window/storedPreferences";
import { blockerText, decisionOptions } from "../../model/transcript/decisionCard";
import { knownTaskHints, recognizeAuthenticationExpiry, stopReason } from "../../model/transcript/taskSignals";
import { awaitedDependency, openTask, type ManualAction, type TaskState } from "../../model/transcript/taskState";
import { DecisionCard } from "./DecisionCard";

const DEPENDENCY_LABELS: Record<string, string> = {
  missing_secret: "taskDependencyMissingSecret",
  missing_authority: "taskDependencyMissingAuthority",
  physical_action: "taskDependencyPhysicalAction",
  material_choice: "taskDependencyMaterialChoice",
  external_state: "taskDependencyExternalState",
  destructive_confirmation: "taskDependencyDestructiveConfirmation",
};

const STATE_LABELS: Record<string, string> = { waiting: "taskWaiting", paused: "taskPaused", blocked: "taskBlocked" };
const FEEDBACK_MS = 1_600;

export interface TaskSectionProps {
  readonly taskState: TaskState | null;
  readonly mode: ExecutionView;
  readonly busy: boolean;
  readonly onContinueTask?: (phrase: string) => void;
  readonly onDecision?: (option: string) => Promise<void>;
}

function CopyButton({ text, label }: { readonly text: string; readonly label: string }) {
  const { t } = useT();
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = window.setTimeout(() => setCopied(false), FEEDBACK_MS);
    return () => window.clearTimeout(timer);
  }, [copied]);
  useEffect(() => setCopied(false), [text]);
  return (
    <button type="button" className="legacy-link-button" onClick={() => void copyText(text).then(setCopied)}>
      {copied ? t("taskCopied") : label}
    </button>
  );
}

function ManualDetails({ action, hints, expired, busy, onContinueTask }: { readonly action: ManualAction | undefined; readonly hints: readonly string[]; readonly expired: boolean; readonly busy: boolean; readonly onContinueTask?: (phrase: string) => void }) {
  const { t } = useT();
  if (!action && hints.length === 0) return null;
  const summary = action?.command ? "taskManualCommand" : action?.verifyCommand ? "taskVerifyCommand" : action?.resumePhrase ? "taskResumePhrase" : "taskAuthenticationDetails";
  return (
    <details className="legacy-fold">
      <summary>
        {t(summary)} · {t("showDetails")}
      </summary>
      {action?.command ? (
        <div className="legacy-command">
          <code>{action.command}</code>
          <small>{t("taskManualCommandSafe")}</small>
          <CopyButton text={action.command} label={t("taskCopyCommand")} />
        </div>
      ) : null}
      {action?.verifyCommand ? (
        <div className="legacy-command">
          <code>{action.verifyCommand}</code>
          <small>{t("taskVerifyCommandSafe")}</small>
          <CopyButton text={action.verifyCommand} label={t("taskCopyVerifyCommand")} />
        </div>
      ) : null}
      {(action?.hints?.length ?? 0) > 0 || hints.length > 0 ? (
        <div className="legacy-hints">
          <strong>{t("taskFlagHints")}</strong>
          {action?.hints?.map((hint) => (
            <span key={hint.term} title={hint.detail}>
              {hint.term}: {hint.detail}
            </span>
          ))}
          {hints.map((key) => (
            <span key={key}>! {t(key)}</span>
          ))}
        </div>
      ) : null}
      {action?.resumePhrase ? (
        <div className="legacy-command">
          <q>{action.resumePhrase}</q>
          <CopyButton text={action.resumePhrase} label={t("taskCopyPhrase")} />
          {onContinueTask && !expired ? (
            <button type="button" disabled={busy} onClick={() => onContinueTask(action.resumePhrase ?? "")}>
              {t("taskContinueWithPhrase")}
            </button>
          ) : null}
        </div>
      ) : null}
    </details>
  );
}

export function TaskSection({ taskState, mode, busy, onContinueTask, onDecision }: TaskSectionProps) {
  const { t, locale } = useT();
  const task = openTask(taskState);
  const dependency = awaitedDependency(task);
  const options = decisionOptions(dependency);
  const blocker = blockerText(task, dependency);
  if (options.length > 0 && onDecision) {
    const key = [task?.taskId, task?.turnId, dependency?.detail, options.join("\n")].join("|");
    return <DecisionCard key={key} question={blocker || (dependency?.detail ?? "")} options={options} busy={busy} onDecision={onDecision} />;
  }
  const expiry = recognizeAuthenticationExpiry(task, dependency);
  if (!task || !(dependency || expiry || task.state === "blocked" || task.state === "paused")) return null;
  const checkpoint = task.checkpoint ?? {};
  const stateLabel = t(STATE_LABELS[task.state] ?? "taskRunning");
  const total = checkpoint.total ?? 0;
  const number = (value: number) => value.toLocaleString(locale);
  const current = [checkpoint.current, task.brief?.goal, task.objective].map((text) => visibleMessageText(text ?? "").trim()).find((text) => text !== "") ?? stateLabel;
  const stopped = task.progress?.state === "stopped";
  const reason = stopReason(task.progress);
  const hints = knownTaskHints(dependency);
  const manual = <ManualDetails action={dependency?.manualAction} hints={hints} expired={expiry !== null} busy={busy} onContinueTask={onContinueTask} />;
  return (
    <section className="legacy-task" data-state={task.state}>
      <header>
        <strong>{stateLabel}</strong>
        {mode === "debug" && total > 0 ? <span>{`${checkpoint.done ?? 0}/${total}`}</span> : null}
      </header>
      {mode !== "concise" ? <p className="legacy-task-step">{current}</p> : null}
      {mode === "debug" && total > 0 ? <progress aria-label={t("taskProgress")} max={total} value={Math.min(checkpoint.done ?? 0, total)} /> : null}
      {stopped ? (
        <div className="legacy-task-stop">
          <strong>{t("taskProgressStopReason")}</strong>
          <p>{t(reason.key, Object.fromEntries(Object.entries(reason.values).map(([name, value]) => [name, number(value)])))}</p>
          <small>{t("taskProgressStopRecovery")}</small>
        </div>
      ) : null}
      {expiry ? (
        <div className="legacy-task-signin">
          <small>{t("taskUserDependency")}</small>
          <strong>{t("taskAuthenticationExpired")}</strong>
          <p>{t("taskAuthenticationPaused")}</p>
          {expiry.target ? <p>{t("taskAuthenticationTarget", { target: expiry.target })}</p> : null}
          {onContinueTask ? (
            <button type="button" disabled={busy} onClick={() => onContinueTask(dependency?.manualAction?.resumePhrase ?? "")}>
              {t("taskAuthenticationContinue")}
            </button>
          ) : null}
          <details className="legacy-fold">
            <summary>{t("taskAuthenticationDetails")}</summary>
            <p>{t(expiry.renewalFailed ? "taskAuthenticationRefreshFailed" : "taskAuthenticationRejected")}</p>
            {manual}
          </details>
        </div>
      ) : (
        <>
          {blocker ? (
            <div className="legacy-task-blocker">
              <small>{t(dependency ? "taskUserDependency" : "taskBlockReason")}</small>
              <strong>{dependency?.kind && DEPENDENCY_LABELS[dependency.kind] ? t(DEPENDENCY_LABELS[dependency.kind] ?? "") : visibleMessageText(checkpoint.blockedStep ?? "")}</strong>
              <p>{blocker}</p>
              {dependency?.evidence?.[0] ? <small>{visibleMessageText(dependency.evidence[0])}</small> : null}
            </div>
          ) : null}
          {manual}
          {(task.state === "blocked" || task.state === "paused") && checkpoint.nextStep ? (
            <p>
              <strong>{t("taskNextStep")}</strong> {visibleMessageText(checkpoint.nextStep)}
            </p>
          ) : null}
        </>
      )}
    </section>
  );
}
