// A colleague's own schedules: pause or resume, edit and delete, each
// through the engine with the colleague named as the owner.

import { useEffect, useState } from "react";
import type { ColleagueJob, ColleagueSchedules, JobEdit } from "../../model/composer/colleagueSchedules";
import { nextRunText } from "../../model/composer/colleagueSchedules";
import type { Locale } from "../../model/composer/runtimeTexts";
import { scheduleText } from "../../model/composer/scheduleTexts";
import { useStore } from "../conversation/useStore";
import { ScheduleFields } from "./ScheduleFields";
import "./composer.css";

export interface ColleagueSchedulePanelProps {
  readonly schedules: ColleagueSchedules;
  readonly locale: Locale;
  readonly colleagueName: string;
  readonly confirm: (question: string) => boolean;
}

export function ColleagueSchedulePanel({ schedules, locale, colleagueName, confirm }: ColleagueSchedulePanelProps) {
  const state = useStore(schedules);
  const [editing, setEditing] = useState<string | null>(null);
  const supported = schedules.supported();
  useEffect(() => void schedules.reload(), [schedules]);
  const text = (key: Parameters<typeof scheduleText>[1], values?: Record<string, string>) => scheduleText(locale, key, values);
  const jobs = state.jobs === "loading" ? [] : state.jobs;
  return (
    <section className="colleague-schedules" aria-label={text("schedules")} aria-busy={state.busy}>
      <header>
        <h3>{text("schedules")}</h3>
        <small>
          {text("thisColleague")} · {jobs.length}
        </small>
      </header>
      {!supported ? (
        <p>{text("panelNeedsFeature")}</p>
      ) : state.jobs === "loading" ? (
        <p role="status">{text("loading")}</p>
      ) : jobs.length === 0 ? (
        <p>{text("none", { name: colleagueName })}</p>
      ) : (
        <ul>
          {jobs.map((job) =>
            editing === job.id ? (
              <li key={job.id} data-job-id={job.id}>
                <JobEditor
                  job={job}
                  locale={locale}
                  disabled={state.busy}
                  onCancel={() => setEditing(null)}
                  onSave={(edit) => void schedules.saveEdit(job.id, edit).then(() => schedules.getSnapshot().error === "" && setEditing(null))}
                />
              </li>
            ) : (
              <li key={job.id} data-job-id={job.id}>
                <JobRow job={job} locale={locale} disabled={state.busy} schedules={schedules} confirm={confirm} onEdit={() => setEditing(job.id)} />
              </li>
            ),
          )}
        </ul>
      )}
      {state.error ? (
        <p className="colleague-schedules-error" role="alert">
          {state.error}
        </p>
      ) : null}
      <small>{text("footer")}</small>
    </section>
  );
}

interface JobRowProps {
  readonly job: ColleagueJob;
  readonly locale: Locale;
  readonly disabled: boolean;
  readonly schedules: ColleagueSchedules;
  readonly confirm: (question: string) => boolean;
  readonly onEdit: () => void;
}

function JobRow({ job, locale, disabled, schedules, confirm, onEdit }: JobRowProps) {
  const text = (key: Parameters<typeof scheduleText>[1], values?: Record<string, string>) => scheduleText(locale, key, values);
  return (
    <div className="colleague-job">
      <label>
        <input type="checkbox" checked={job.enabled} disabled={disabled} aria-label={text("enable", { name: job.name })} onChange={(event) => void schedules.toggle(job.id, event.target.checked)} />
        <strong>{job.name}</strong>
      </label>
      <small>
        {job.schedule}
        {job.tz ? ` · ${job.tz}` : ""}
      </small>
      <small>{nextRunText(locale, job)}</small>
      <div className="colleague-job-actions">
        <button type="button" className="ui-button" disabled={disabled} onClick={onEdit}>
          {text("edit")}
        </button>
        <button type="button" className="ui-button" disabled={disabled} onClick={() => void schedules.toggle(job.id, !job.enabled)}>
          {text(job.enabled ? "pause" : "resume")}
        </button>
        <button type="button" className="ui-button" disabled={disabled} onClick={() => confirm(text("deleteAsk", { name: job.name })) && void schedules.remove(job.id)}>
          {text("delete")}
        </button>
      </div>
    </div>
  );
}

interface JobEditorProps {
  readonly job: ColleagueJob;
  readonly locale: Locale;
  readonly disabled: boolean;
  readonly onCancel: () => void;
  readonly onSave: (edit: JobEdit) => void;
}

function JobEditor({ job, locale, disabled, onCancel, onSave }: JobEditorProps) {
  const [edit, setEdit] = useState<JobEdit>({ name: job.name, schedule: job.schedule, tz: job.tz, task: job.task });
  const ready = edit.name.trim() !== "" && edit.schedule.trim() !== "" && edit.task.trim() !== "";
  return (
    <form
      className="colleague-job-editor"
      onSubmit={(event) => {
        event.preventDefault();
        if (ready) onSave(edit);
      }}
    >
      <ScheduleFields locale={locale} value={edit} disabled={disabled} onChange={setEdit} />
      <div className="colleague-job-actions">
        <button type="submit" className="ui-button" disabled={disabled || !ready}>
          {scheduleText(locale, "save")}
        </button>
        <button type="button" className="ui-button" disabled={disabled} onClick={onCancel}>
          {scheduleText(locale, "cancel")}
        </button>
      </div>
    </form>
  );
}
