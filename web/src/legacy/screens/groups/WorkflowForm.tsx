// Moving a task: the target, the note and, where asked, the release fields.

import { useState, type FormEvent } from "react";
import type { DeskTask } from "../../model/desk/deskRecords";
import { formReady, noteRequired, releaseFieldsAsked, type WorkflowForm as FormValues } from "../../model/desk/deskRules";
import { valueLabel, type GroupsCopy } from "./groupsCopy";

export interface WorkflowFormProps {
  readonly copy: GroupsCopy;
  readonly task: DeskTask;
  readonly allowed: readonly string[];
  readonly busy: string | null;
  onSubmit(form: FormValues): void;
}

export function WorkflowForm({ copy, task, allowed, busy, onSubmit }: WorkflowFormProps) {
  const [form, setForm] = useState<FormValues>({ target: allowed[0] ?? "", note: "", releaseVersion: task.releaseVersion, verificationSteps: task.verificationSteps });
  const change = (patch: Partial<FormValues>) => setForm((current) => ({ ...current, ...patch }));
  const asked = releaseFieldsAsked(task, form.target);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit(form);
  };
  return (
    <form className="groups-workflow-form" onSubmit={submit}>
      <label>
        {copy.moveTo}
        <select name="target" value={form.target} disabled={busy !== null} onChange={(event) => change({ target: event.target.value })}>
          {allowed.map((target) => (
            <option key={target} value={target}>
              {valueLabel(copy, "state", target)}
            </option>
          ))}
        </select>
      </label>
      <label>
        {copy.actionNote}
        {noteRequired(form.target) ? " *" : ""}
        <textarea name="note" value={form.note} maxLength={2000} rows={3} placeholder={copy.actionNotePlaceholder} disabled={busy !== null} onChange={(event) => change({ note: event.target.value })} />
      </label>
      {asked ? (
        <>
          <label>
            {copy.releaseVersion}
            <input name="releaseVersion" value={form.releaseVersion} maxLength={64} disabled={busy !== null} onChange={(event) => change({ releaseVersion: event.target.value })} />
          </label>
          <label>
            {copy.verificationSteps}
            <textarea name="verificationSteps" value={form.verificationSteps} maxLength={4000} rows={3} disabled={busy !== null} onChange={(event) => change({ verificationSteps: event.target.value })} />
          </label>
        </>
      ) : null}
      <button type="submit" className="ui-button ui-button-primary" disabled={busy !== null || !formReady(form, allowed)}>
        {busy === "transition" ? copy.saving : form.target === "cancelled" ? copy.cancelTask : copy.applyTransition}
      </button>
    </form>
  );
}
