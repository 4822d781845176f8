// The board's page: header, scheduler health, metrics, and either the run
// history or the schedules of the current view; a schedule opens in place.

import { useEffect, useMemo, useState } from "react";
import { automationCopy, type AutomationCopy } from "../../model/automations/automationCopy";
import type { AutomationJob, AutomationRun, AutomationView, SchedulerStatus } from "../../model/automations/automationRecords";
import { timeLabel } from "../../model/automations/automationTimes";
import { attentionMetric, pageJobs, upNext } from "../../model/automations/boardLists";
import { schedulerPanel } from "../../model/automations/jobState";
import { JobDetail } from "./JobDetail";
import { JobRow } from "./JobRow";
import { RunList } from "./RunList";
import { useGrowingList } from "./useGrowingList";

export interface AutomationsPageProps {
  readonly copy?: Partial<AutomationCopy>;
  readonly locale?: string;
  readonly jobs: readonly AutomationJob[] | null;
  readonly sessions: readonly AutomationRun[] | null;
  readonly scheduler?: SchedulerStatus;
  readonly view: AutomationView;
  readonly openReplay: (run: AutomationRun) => Promise<void>;
  readonly onManage?: () => void;
}

const VIEW_HEADINGS = { tasks: "allTasks", attention: "attention", paused: "paused", runs: "runs" } as const;

function Metrics({ jobs, scheduler, copy, locale }: { readonly jobs: readonly AutomationJob[]; readonly scheduler?: SchedulerStatus; readonly copy: AutomationCopy; readonly locale: string }) {
  const next = upNext(jobs);
  const upcoming = next === null ? "—" : next === "deferred" ? copy.nextRunDeferred : timeLabel(next.at, copy, locale);
  return (
    <dl className="automation-metrics">
      <div>
        <dt>{copy.taskCount}</dt>
        <dd>{jobs.length}</dd>
      </div>
      <div>
        <dt>{copy.attentionCount}</dt>
        <dd>{attentionMetric(jobs, scheduler)}</dd>
      </div>
      <div>
        <dt>{copy.upcoming}</dt>
        <dd>
          {upcoming}
          {next !== null && next !== "deferred" ? <span className="automation-metric-note">{next.job.name}</span> : null}
        </dd>
      </div>
    </dl>
  );
}

function SchedulerPanel({ scheduler, copy, locale }: { readonly scheduler?: SchedulerStatus; readonly copy: AutomationCopy; readonly locale: string }) {
  const panel = schedulerPanel(scheduler, copy);
  const tick = scheduler?.lastTickAt;
  const checked = tick !== undefined && tick !== null && tick !== "" ? ` · ${copy.lastChecked} · ${timeLabel(tick, copy, locale)}` : "";
  return (
    <section className={`automation-scheduler automation-tone-${panel.tone}`} data-tone={panel.tone}>
      <strong>{panel.title}</strong>
      <p>
        {panel.body}
        {checked}
      </p>
    </section>
  );
}

export function AutomationsPage({ copy: given, locale = "en", jobs, sessions, scheduler, view, openReplay, onManage }: AutomationsPageProps) {
  const copy = useMemo(() => automationCopy(given), [given]);
  const [search, setSearch] = useState("");
  const [openJobId, setOpenJobId] = useState<string | null>(null);
  const runs = useMemo(() => sessions ?? [], [sessions]);
  const listed = useMemo(() => (jobs && view !== "runs" ? pageJobs({ jobs, sessions: runs, scheduler }, view, search, copy) : []), [jobs, runs, scheduler, view, search, copy]);
  const { shown, sentinel } = useGrowingList(listed.length, listed);
  const openJob = openJobId !== null ? jobs?.find((job) => job.id === openJobId) : undefined;
  // A schedule deleted elsewhere closes its page for good, even if its id comes back.
  const vanished = openJobId !== null && jobs !== null && openJob === undefined;
  useEffect(() => {
    if (vanished) setOpenJobId(null);
  }, [vanished]);
  if (openJob) {
    return <JobDetail job={openJob} runs={runs} scheduler={scheduler} copy={copy} locale={locale} onBack={() => setOpenJobId(null)} onManage={onManage} openReplay={openReplay} />;
  }
  const heading = copy[VIEW_HEADINGS[view]];
  const filtered = search.trim() !== "" || view !== "tasks";
  return (
    <section className="automation-page" aria-label={copy.title}>
      <header className="automation-page-head">
        <div>
          <p className="automation-eyebrow">{copy.title}</p>
          <h1>{heading}</h1>
          <p>{copy.subtitle}</p>
        </div>
        {onManage ? (
          <button type="button" className="ui-button" onClick={onManage}>
            {copy.manageTasks}
          </button>
        ) : null}
      </header>
      <SchedulerPanel scheduler={scheduler} copy={copy} locale={locale} />
      <Metrics jobs={jobs ?? []} scheduler={scheduler} copy={copy} locale={locale} />
      {view === "runs" ? (
        <RunList copy={copy} locale={locale} runs={runs} jobs={jobs ?? []} openReplay={openReplay} />
      ) : (
        <>
          <div className="automation-toolbar">
            <h2>{heading}</h2>
            <span className="automation-nav-count">{listed.length}</span>
            <input type="search" className="ui-input" placeholder={copy.searchPlaceholder} aria-label={copy.searchPlaceholder} value={search} onChange={(event) => setSearch(event.target.value)} />
            {search !== "" ? (
              <button type="button" className="ui-button" onClick={() => setSearch("")}>
                {copy.clearSearch}
              </button>
            ) : null}
          </div>
          {jobs === null ? (
            <p className="automation-empty" role="status">
              {copy.loading}
            </p>
          ) : listed.length === 0 ? (
            <div className="automation-empty">
              <strong>{filtered ? copy.noFilteredTasksTitle : copy.noTasksTitle}</strong>
              <p>{filtered ? copy.noFilteredTasksBody : copy.noTasksBody}</p>
            </div>
          ) : (
            <ul className="automation-rows">
              {listed.slice(0, shown).map(({ job, state }) => (
                <JobRow key={job.id} job={job} state={state} copy={copy} locale={locale} onOpen={() => setOpenJobId(job.id)} />
              ))}
              {shown < listed.length ? <li ref={sentinel} className="automation-more" aria-hidden="true" /> : null}
            </ul>
          )}
        </>
      )}
    </section>
  );
}
