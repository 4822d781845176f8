// The board's views with their counts; the full form adds a heading and the
// scheduler's note.

import { useMemo } from "react";
import { automationCopy, type AutomationCopy } from "../../model/automations/automationCopy";
import type { AutomationJob, AutomationRun, AutomationView, SchedulerStatus } from "../../model/automations/automationRecords";
import { viewCounts } from "../../model/automations/boardLists";
import { sidebarNote } from "../../model/automations/jobState";

export interface AutomationSidebarProps {
  readonly copy?: Partial<AutomationCopy>;
  readonly compact?: boolean;
  readonly jobs: readonly AutomationJob[] | null;
  readonly sessions: readonly AutomationRun[] | null;
  readonly scheduler?: SchedulerStatus;
  readonly view: AutomationView;
  readonly onViewChange: (view: AutomationView) => void;
}

const VIEW_LABELS = { tasks: "allTasks", attention: "attention", paused: "paused", runs: "runs" } as const;

export function AutomationSidebar({ copy: given, compact = false, jobs, sessions, scheduler, view, onViewChange }: AutomationSidebarProps) {
  const copy = automationCopy(given);
  const counts = useMemo(() => viewCounts(jobs ? { jobs, sessions: sessions ?? [], scheduler } : null), [jobs, sessions, scheduler]);
  const nav = (
    <nav className="automation-nav" aria-label={copy.navLabel}>
      {(Object.keys(VIEW_LABELS) as AutomationView[]).map((id) => (
        <button key={id} type="button" className="automation-nav-item" data-view={id} aria-current={id === view ? "page" : undefined} onClick={() => onViewChange(id)}>
          <span>{copy[VIEW_LABELS[id]]}</span>
          <span className="automation-nav-count">{counts[id]}</span>
        </button>
      ))}
    </nav>
  );
  if (compact) return <div className="automation-sidebar automation-sidebar-compact">{nav}</div>;
  return (
    <div className="automation-sidebar">
      <header className="automation-sidebar-head">
        <h2>{copy.title}</h2>
        <p>{counts.tasks > 0 ? `${counts.tasks} ${copy.task}` : copy.noTasksTitle}</p>
      </header>
      {nav}
      <p className="automation-sidebar-note">{sidebarNote(scheduler, copy)}</p>
    </div>
  );
}
