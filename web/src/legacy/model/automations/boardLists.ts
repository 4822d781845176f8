// The board's derived lists: the page's jobs for a view and a search, the
// counts, the next run, the run history and the runs not seen yet.

import type { AutomationCopy } from "./automationCopy";
import type { AutomationJob, AutomationRun, AutomationView, BoardRecords, SchedulerStatus } from "./automationRecords";
import { acceptedTime } from "./automationTimes";
import { nextRunOf } from "./jobSchedule";
import { automationDisplayState, jobDescription, type DisplayState } from "./jobState";

const STATE_RANK: Record<DisplayState, number> = { attention: 0, offline: 1, running: 2, manual: 3, scheduled: 4, active: 5, paused: 6, completed: 7 };

function viewKeeps(view: AutomationView, state: DisplayState): boolean {
  if (view === "attention") return state === "attention" || state === "offline";
  if (view === "paused") return state === "paused";
  return true;
}

export interface ListedJob {
  readonly job: AutomationJob;
  readonly state: DisplayState;
}

/** The jobs of a view that match the search, most urgent first, then by next run. */
export function pageJobs(records: BoardRecords, view: AutomationView, search: string, copy: AutomationCopy): ListedJob[] {
  const needle = search.trim().toLocaleLowerCase();
  const listed = records.jobs
    .map((job) => ({ job, state: automationDisplayState(job, records.scheduler), next: acceptedTime(nextRunOf(job)) }))
    .filter(({ state }) => viewKeeps(view, state))
    .filter(({ job }) => needle === "" || [job.name, jobDescription(job, copy), job.cwd, job.workspaceLabel].some((text) => typeof text === "string" && text.toLocaleLowerCase().includes(needle)));
  listed.sort((a, b) => STATE_RANK[a.state] - STATE_RANK[b.state] || (a.next ?? Infinity) - (b.next ?? Infinity));
  return listed.map(({ job, state }) => ({ job, state }));
}

export interface ViewCounts {
  readonly tasks: number;
  readonly attention: number;
  readonly paused: number;
  readonly runs: number;
}

/** The sidebar's counts; its attention includes offline jobs. */
export function viewCounts(records: BoardRecords | null): ViewCounts {
  if (!records) return { tasks: 0, attention: 0, paused: 0, runs: 0 };
  const states = records.jobs.map((job) => automationDisplayState(job, records.scheduler));
  return {
    tasks: records.jobs.length,
    attention: states.filter((state) => state === "attention" || state === "offline").length,
    paused: states.filter((state) => state === "paused").length,
    runs: records.sessions.length,
  };
}

/** The page's "Needs attention" metric, which leaves offline jobs out. */
export function attentionMetric(jobs: readonly AutomationJob[], scheduler?: SchedulerStatus): number {
  return jobs.filter((job) => automationDisplayState(job, scheduler) === "attention").length;
}

export type UpNext = { readonly job: AutomationJob; readonly at: number } | "deferred" | null;

export function upNext(jobs: readonly AutomationJob[]): UpNext {
  let best: { job: AutomationJob; at: number } | null = null;
  for (const job of jobs) {
    if (job.enabled === false) continue;
    const at = acceptedTime(nextRunOf(job));
    if (at !== null && (best === null || at < best.at)) best = { job, at };
  }
  if (best) return best;
  return jobs.some((job) => job.enabled !== false && job.nextRunDeferred && nextRunOf(job) === undefined) ? "deferred" : null;
}

export interface ListedRun {
  readonly run: AutomationRun;
  readonly status: string;
  readonly error: string;
  readonly name: string;
  readonly attention: boolean;
  readonly fresh: boolean;
}

const startOf = (run: AutomationRun) => acceptedTime(run.startedAt ?? run.updatedAt);

/** Runs newest first; each job's newest run stands in for the job's own last result. */
export function runList(runs: readonly AutomationRun[], jobs: readonly AutomationJob[], copy: AutomationCopy): ListedRun[] {
  const jobsById = new Map(jobs.map((job) => [job.id, job]));
  const sorted = runs.map((run) => ({ run, at: startOf(run) }));
  sorted.sort((a, b) => (b.at ?? -Infinity) - (a.at ?? -Infinity));
  const latestSeen = new Set<string>();
  return sorted.map(({ run }) => {
    const job = run.jobId !== undefined ? jobsById.get(run.jobId) : undefined;
    const latest = run.jobId !== undefined && !latestSeen.has(run.jobId);
    if (run.jobId !== undefined) latestSeen.add(run.jobId);
    const own = (run.status ?? "") !== "" || (run.error ?? "") !== "";
    const status = run.status || (latest && !own ? (job?.lastStatus ?? "") : "");
    const error = run.error || (latest && !own ? (job?.lastError ?? "") : "");
    const name = run.jobName || run.sourceName || job?.name || run.title || copy.task;
    const attention = run.needsAttention === true || status === "error" || status === "timed_out";
    return { run, status, error, name, attention, fresh: run.unread === true };
  });
}

/** Runs updated after the stored time; times compare as instants where both parse. */
export function unseenRunCount(runs: readonly AutomationRun[], seen: string | null): number {
  if (seen === null) return runs.length;
  const seenAt = acceptedTime(seen);
  return runs.filter((run) => {
    const updated = run.updatedAt ?? "";
    const updatedAt = acceptedTime(updated);
    return seenAt !== null && updatedAt !== null ? updatedAt > seenAt : updated > seen;
  }).length;
}
