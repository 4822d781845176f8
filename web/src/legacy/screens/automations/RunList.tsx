// The run history, newest first, with attention and "NEW" marks.

import { useMemo, useState } from "react";
import type { AutomationCopy } from "../../model/automations/automationCopy";
import type { AutomationJob, AutomationRun } from "../../model/automations/automationRecords";
import { durationText, timeLabel } from "../../model/automations/automationTimes";
import { runList } from "../../model/automations/boardLists";
import { resultLabel } from "../../model/automations/jobState";
import { useGrowingList } from "./useGrowingList";

export interface RunListProps {
  readonly copy: AutomationCopy;
  readonly locale: string;
  readonly runs: readonly AutomationRun[];
  readonly jobs: readonly AutomationJob[];
  readonly openReplay: (run: AutomationRun) => Promise<void>;
}

export function RunList({ copy, locale, runs, jobs, openReplay }: RunListProps) {
  const [loading, setLoading] = useState<string | null>(null);
  const listed = useMemo(() => runList(runs, jobs, copy), [runs, jobs, copy]);
  const { shown, sentinel } = useGrowingList(listed.length, listed);
  if (listed.length === 0) return <p className="automation-empty">{copy.noRuns}</p>;
  const open = (run: AutomationRun) => {
    setLoading(run.id);
    void openReplay(run).finally(() => setLoading((current) => (current === run.id ? null : current)));
  };
  return (
    <ul className="automation-runs">
      {listed.slice(0, shown).map(({ run, status, error, name, attention, fresh }) => {
        const result = resultLabel(status, copy);
        const when = timeLabel(run.startedAt ?? run.updatedAt ?? run.finishedAt, copy, locale);
        const duration = durationText(run.durationMs);
        return (
          <li key={run.id} className="automation-run" data-run={run.id} data-attention={attention || undefined}>
            <div className="automation-run-main">
              <strong>
                {attention ? <span className="automation-run-mark" aria-hidden="true">!</span> : null}
                {name}
                {fresh ? <span className="automation-run-new">NEW</span> : null}
              </strong>
              <p className="automation-run-summary">{run.summary || error || result}</p>
              <p className="automation-run-meta">{[result, when].join(" · ") + (duration ? ` · ${duration}` : "")}</p>
            </div>
            <button type="button" className="ui-button" disabled={loading === run.id} onClick={() => open(run)}>
              {copy.openReplay}
            </button>
          </li>
        );
      })}
      {shown < listed.length ? <li ref={sentinel} className="automation-more" aria-hidden="true" /> : null}
    </ul>
  );
}
