// One schedule in the list: state, name, description, workspace, schedule
// and last result. The whole row opens the schedule.

import type { KeyboardEvent, MouseEvent } from "react";
import type { AutomationCopy } from "../../model/automations/automationCopy";
import type { AutomationJob } from "../../model/automations/automationRecords";
import { durationText, relativeTime } from "../../model/automations/automationTimes";
import { jobScheduleLabel, nextRunOf, nextRunText } from "../../model/automations/jobSchedule";
import { jobDescription, resultLabel, skipLabel, stateHelp, stateLabel, type DisplayState } from "../../model/automations/jobState";
import { StateBadge } from "./StateBadge";

export interface JobRowProps {
  readonly job: AutomationJob;
  readonly state: DisplayState;
  readonly copy: AutomationCopy;
  readonly locale: string;
  readonly onOpen: () => void;
}

const joined = (...parts: string[]) => parts.filter((part) => part !== "").join(" · ");

function ResultColumn({ job, state, copy, locale }: Omit<JobRowProps, "onOpen">) {
  if (job.lastSkippedAt !== undefined && job.lastSkippedAt !== null && job.lastSkippedAt !== "") {
    return (
      <>
        <span className="automation-column-label">{copy.lastSkipped}</span>
        <strong>{copy.resultSkipped}</strong>
        <span>{joined(relativeTime(job.lastSkippedAt, locale), skipLabel(job.lastSkipCode, copy))}</span>
      </>
    );
  }
  if (job.lastRunAt !== undefined && job.lastRunAt !== null && job.lastRunAt !== "") {
    return (
      <>
        <span className="automation-column-label">{copy.lastRun}</span>
        <strong>{resultLabel(job.lastStatus, copy)}</strong>
        <span>{joined(relativeTime(job.lastRunAt, locale), durationText(job.lastDurationMs))}</span>
      </>
    );
  }
  return (
    <>
      <span className="automation-column-label">{copy.lastRun}</span>
      <strong>{copy.neverRun}</strong>
      <span>{stateHelp(state, copy)}</span>
    </>
  );
}

export function JobRow({ job, state, copy, locale, onOpen }: JobRowProps) {
  const hasNext = nextRunOf(job) !== undefined || job.nextRunDeferred === true;
  const click = (event: MouseEvent) => {
    if (!(event.target as HTMLElement).closest("button")) onOpen();
  };
  const key = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget || (event.key !== "Enter" && event.key !== " ")) return;
    event.preventDefault();
    onOpen();
  };
  return (
    <li className="automation-row" data-job={job.id} role="button" tabIndex={0} aria-label={`${job.name}，${stateLabel(state, copy)}`} onClick={click} onKeyDown={key}>
      <StateBadge state={state} copy={copy} compact />
      <div className="automation-row-main">
        <button type="button" className="automation-row-name" onClick={onOpen}>
          {job.name}
        </button>
        <p>{jobDescription(job, copy)}</p>
        <p className="automation-row-workspace">{job.workspaceLabel || job.cwd || copy.workspace}</p>
      </div>
      <div className="automation-column">
        <span className="automation-column-label">{copy.schedule}</span>
        <strong>{jobScheduleLabel(job, copy, locale)}</strong>
        <span>{hasNext ? `${copy.nextRun} · ${nextRunText(job, copy, locale)}` : copy.noNextRun}</span>
      </div>
      <div className="automation-column">
        <ResultColumn job={job} state={state} copy={copy} locale={locale} />
      </div>
    </li>
  );
}
