// One task's dossier: its facts, the workflow the rules offer the actor,
// and its trail, comments, sources and diffs.

import { useState } from "react";
import { deskTaskKey, entryOf } from "../../model/desk/deskBoardState";
import { deskTimeText } from "../../model/desk/deskFormat";
import type { DeskActor, DeskTask } from "../../model/desk/deskRecords";
import { allowedDeskTransitions, isClaimExpired, mayClaim, needsOwnerApproval, sessionOwnsTask, workflowSubmission, type WorkflowForm as FormValues } from "../../model/desk/deskRules";
import { DossierAside } from "./DossierAside";
import { ErrorCard } from "./ErrorCard";
import { valueLabel } from "./groupsCopy";
import type { GroupsStageProps } from "./groupsProps";
import { useClaimClock } from "./useClaimClock";
import { WorkflowForm } from "./WorkflowForm";

const ERROR_UNITS = 320;
type ActionKey = "claim" | "ack" | "transition" | "comment";

export interface TaskDossierProps extends GroupsStageProps {
  readonly profileId: string;
  readonly taskId: string;
}

// Whatever changes what the form may offer starts it afresh.
const formKey = (actor: DeskActor | null, task: DeskTask) =>
  JSON.stringify([actor?.id ?? "", task.id, task.state, task.claimFence ?? "", task.claimExpiresAt, task.releaseVersion, task.verificationSteps]);

export function TaskDossier(props: TaskDossierProps) {
  const { copy, directory, state, canManage, profileId, taskId } = props;
  const entry = entryOf(state.tasksByKey, deskTaskKey(profileId, taskId));
  const task = entry.data?.task;
  const actor = entryOf(state.snapshotsByProfile, profileId).data?.me ?? null;
  const now = useClaimClock(task);
  const [busy, setBusy] = useState<ActionKey | null>(null);
  const [failure, setFailure] = useState({ key: "", text: "" });
  const organization = directory.organizations?.connections.find((entry) => entry.id === profileId);
  const organizationLabel = organization?.label || profileId || "—";
  const key = task ? formKey(actor, task) : "";
  const error = failure.key === key ? failure.text : "";

  // One action at a time; a refusal stays until the next one or a fresh form.
  const run = async (action: ActionKey, call: () => Promise<void>): Promise<boolean> => {
    if (busy !== null) return false;
    setBusy(action);
    setFailure({ key: "", text: "" });
    try {
      await call();
      return true;
    } catch (thrown) {
      setFailure({ key, text: (thrown instanceof Error ? thrown.message : String(thrown)).slice(0, ERROR_UNITS) });
      return false;
    } finally {
      setBusy(null);
    }
  };

  const submit = (form: FormValues) => {
    if (!task) return;
    const allowed = allowedDeskTransitions(task, actor, now);
    const submission = workflowSubmission(task, actor, form, allowed);
    if (!submission) return;
    if (submission.kind === "cancel") {
      if (!globalThis.confirm(copy.cancelConfirm)) return;
      void run("transition", () => props.onCancelTask(profileId, taskId, submission.detail, submission.claimFence));
    } else if (submission.kind === "complete") {
      const { kind: _kind, ...completion } = submission;
      void run("transition", () => props.onCompleteTask(profileId, taskId, completion));
    } else {
      const { kind: _kind, ...change } = submission;
      void run("transition", () => props.onTransitionTask(profileId, taskId, change));
    }
  };

  const approve = () => {
    if (!task) return;
    const question = copy.acknowledgeRiskConfirm.replaceAll("{organization}", organizationLabel).replaceAll("{id}", task.id).replaceAll("{title}", task.title);
    if (globalThis.confirm(question)) void run("ack", () => props.onAckTask(profileId, taskId));
  };

  return (
    <section className="groups-stage groups-dossier" data-view="dossier" data-task={taskId}>
      <header className="groups-header">
        <button type="button" className="groups-back" onClick={props.onCloseTask}>
          ← {copy.backToBoard}
        </button>
        <span className="groups-eyebrow">{copy.taskDetails}</span>
        <h1>{task?.title ?? copy.readingBoard}</h1>
        <p>
          {copy.pinnedOrganization}: {organizationLabel}
        </p>
        <span className="groups-badge">{canManage ? copy.managed : copy.readOnly}</span>
      </header>
      {entry.phase === "error" ? <ErrorCard copy={copy} message={entry.error ?? ""} onRetry={() => props.onOpenTask(profileId, taskId)} /> : null}
      {!task ? (
        entry.phase === "error" ? null : <p className="groups-status" role="status">{copy.readingBoard}</p>
      ) : (
        <div className="groups-dossier-body">
          <div className="groups-dossier-main">
            <p className="groups-task-id">
              <code>{task.id}</code> <span data-state={task.state}>{valueLabel(copy, "state", task.state)}</span>
            </p>
            <p className="groups-task-body">{task.body || "—"}</p>
            <dl className="groups-facts">
              {(
                [
                  [copy.createdBy, task.createdBy || "—"],
                  [copy.claimedBy, task.claimedBy || "—"],
                  [copy.risk, task.risk === "high" ? copy.riskHigh : copy.riskLow],
                  [copy.priority, valueLabel(copy, "priority", task.priority)],
                  [copy.severity, valueLabel(copy, "severity", task.severity)],
                  [copy.occurrence, String(task.occurrenceCount || 1)],
                  [copy.sla, deskTimeText(task.slaDueAt, copy.locale)],
                  [copy.selectedOrganization, organizationLabel],
                ] as const
              ).map(([label, value]) => (
                <div key={label}>
                  <dt>{label}</dt>
                  <dd>{value}</dd>
                </div>
              ))}
            </dl>
            {canManage ? (
              <section className="groups-workflow" aria-label={copy.taskActions}>
                <h3>
                  {copy.taskActions} <span>{actor ? `${actor.name} · ${actor.client}` : "—"}</span>
                </h3>
                {mayClaim(task, actor, now) ? (
                  <button type="button" className="ui-button groups-claim" disabled={!actor || busy !== null} onClick={() => void run("claim", () => props.onClaimTask(profileId, taskId))}>
                    {busy === "claim" ? copy.saving : isClaimExpired(task, now) ? copy.reclaimTask : copy.claimTask}
                  </button>
                ) : null}
                {actor?.role === "owner" && needsOwnerApproval(task) ? (
                  <button type="button" className="ui-button groups-approve" disabled={busy !== null} onClick={approve}>
                    {busy === "ack" ? copy.saving : copy.acknowledgeRisk}
                  </button>
                ) : null}
                {needsOwnerApproval(task) ? <p className="groups-hint">{copy.riskApprovalRequired}</p> : isClaimExpired(task, now) ? <p className="groups-hint">{copy.claimExpiredHint}</p> : null}
                {sessionOwnsTask(task, actor, now) ? (
                  <p className="groups-hint">{copy.taskSessionOwned}</p>
                ) : allowedDeskTransitions(task, actor, now).length > 0 ? (
                  <WorkflowForm key={key} copy={copy} task={task} allowed={allowedDeskTransitions(task, actor, now)} busy={busy} onSubmit={submit} />
                ) : null}
                {error ? (
                  <p className="groups-inline-error" role="alert">
                    {error}
                  </p>
                ) : null}
              </section>
            ) : (
              <p className="groups-hint">{copy.manageUnavailable}</p>
            )}
          </div>
          <DossierAside
            key={key}
            copy={copy}
            details={entry.data!}
            canManage={canManage}
            busy={busy}
            onComment={(body) => run("comment", () => props.onCommentTask(profileId, taskId, body))}
          />
        </div>
      )}
    </section>
  );
}
