// One schedule's page: its facts, its skip and error, its instructions and
// its recent runs.

import type { AutomationCopy } from "../../model/automations/automationCopy";
import type { AutomationJob, AutomationRun, SchedulerStatus } from "../../model/automations/automationRecords";
import { timeLabel } from "../../model/automations/automationTimes";
import { jobScheduleLabel, nextRunText } from "../../model/automations/jobSchedule";
import { automationDisplayState, deliveryLabel, jobDescription, resultLabel, skipLabel, stateHelp } from "../../model/automations/jobState";
import { RunList } from "./RunList";
import { StateBadge } from "./StateBadge";

export interface JobDetailProps {
  readonly job: AutomationJob;
  readonly runs: readonly AutomationRun[];
  readonly scheduler?: SchedulerStatus;
  readonly copy: AutomationCopy;
  readonly locale: string;
  readonly onBack: () => void;
  readonly onManage?: () => void;
  readonly openReplay: (run: AutomationRun) => Promise<void>;
}

const systemTimeZone = () => Intl.DateTimeFormat().resolvedOptions().timeZone;
const isSet = (value: unknown) => value !== undefined && value !== null && value !== "";

export function JobDetail({ job, runs, scheduler, copy, locale, onBack, onManage, openReplay }: JobDetailProps) {
  const state = automationDisplayState(job, scheduler);
  const ownRuns = runs.filter((run) => run.jobId === job.id);
  const facts: [string, string][] = [
    [copy.schedule, jobScheduleLabel(job, copy, locale)],
    [copy.nextRun, nextRunText(job, copy, locale)],
    [copy.workspace, job.workspaceLabel || job.cwd || "—"],
    [copy.delivery, deliveryLabel(job, copy)],
    [copy.timezone, job.timezone || job.tz || systemTimeZone()],
    [copy.lastRun, isSet(job.lastRunAt) ? `${resultLabel(job.lastStatus, copy)} · ${timeLabel(job.lastRunAt, copy, locale)}` : copy.neverRun],
  ];
  return (
    <article className="automation-detail" aria-label={job.name}>
      <button type="button" className="ui-button automation-back" onClick={onBack}>
        {copy.backToTasks}
      </button>
      <header className="automation-detail-head">
        <div>
          <p className="automation-eyebrow">{copy.taskDetails}</p>
          <h2>{job.name}</h2>
          <p>{jobDescription(job, copy)}</p>
        </div>
        <StateBadge state={state} copy={copy} />
        {onManage ? (
          <button type="button" className="ui-button" onClick={onManage}>
            {copy.manageTasks}
          </button>
        ) : null}
      </header>
      <p className="automation-detail-help">{stateHelp(state, copy)}</p>
      <dl className="automation-facts">
        {facts.map(([label, value]) => (
          <div key={label}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      {isSet(job.lastSkippedAt) ? (
        <div className="automation-alert" role="alert">
          <strong>{`${copy.lastSkipped} · ${timeLabel(job.lastSkippedAt, copy, locale)} · ${skipLabel(job.lastSkipCode, copy)}`}</strong>
          <pre>{job.lastSkipReason || skipLabel(job.lastSkipCode, copy)}</pre>
        </div>
      ) : null}
      {job.lastError ? (
        <div className="automation-alert automation-alert-error" role="alert">
          <strong>{copy.errorLabel}</strong>
          <pre>{job.lastError}</pre>
        </div>
      ) : null}
      {job.task ? (
        <section className="automation-section">
          <h3>{copy.taskInstructions}</h3>
          <pre>{job.task}</pre>
        </section>
      ) : null}
      <section className="automation-section">
        <h3>
          {copy.recentRuns} <span className="automation-nav-count">{ownRuns.length}</span>
        </h3>
        <RunList copy={copy} locale={locale} runs={ownRuns} jobs={[job]} openReplay={openReplay} />
      </section>
    </article>
  );
}
