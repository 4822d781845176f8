// A read board: when it was read, the filter, the four counts and the cards.

import type { DeskEntry } from "../../model/desk/deskBoardState";
import { deskTimeText } from "../../model/desk/deskFormat";
import type { DeskSnapshot, DeskState } from "../../model/desk/deskRecords";
import { ErrorCard } from "./ErrorCard";
import type { GroupsCopy } from "./groupsCopy";
import { StateFilter } from "./StateFilter";
import { TaskGrid } from "./TaskGrid";

export interface BoardDataProps {
  readonly copy: GroupsCopy;
  readonly entry: DeskEntry<DeskSnapshot> & { readonly data: DeskSnapshot };
  readonly filter: DeskState;
  readonly canManage: boolean;
  onRead(state: DeskState): void;
  onOpen(taskId: string): void;
}

export function BoardData({ copy, entry, filter, canManage, onRead, onOpen }: BoardDataProps) {
  const { data } = entry;
  const loading = entry.phase === "loading";
  const metrics = [
    [copy.tasksMetric, data.tasks.length],
    [copy.agentsMetric, data.agents.filter((agent) => !agent.revoked).length],
    [copy.activityMetric, data.events.length],
    [copy.circlesMetric, data.circles.length],
  ] as const;
  return (
    <div className="groups-board" data-phase={entry.phase} data-fetched-at={data.fetchedAt}>
      <div className="groups-toolbar">
        <span className="groups-last-read">
          {copy.lastRead}: {deskTimeText(data.fetchedAt, copy.locale)}
          {data.truncated ? ` · ${copy.truncated}` : ""}
        </span>
        <button type="button" className="ui-button groups-refresh" disabled={loading} onClick={() => onRead(filter)}>
          {loading ? copy.readingBoard : copy.refreshBoard}
        </button>
      </div>
      <StateFilter copy={copy} current={filter} onChoose={onRead} />
      {entry.phase === "error" ? <ErrorCard copy={copy} message={entry.error ?? ""} onRetry={() => onRead(filter)} /> : null}
      {canManage ? null : <p className="groups-hint">{copy.manageUnavailable}</p>}
      <dl className="groups-metrics">
        {metrics.map(([label, count], index) => (
          <div key={label}>
            <dt>
              <b>{String(index + 1).padStart(2, "0")}</b> {label}
            </dt>
            <dd>{count}</dd>
          </div>
        ))}
      </dl>
      {data.tasks.length > 0 ? (
        <TaskGrid copy={copy} tasks={data.tasks} onOpen={onOpen} />
      ) : (
        <div className="groups-card groups-empty">
          <strong>{copy.noTasks}</strong>
          <p>{copy.noTasksHint}</p>
        </div>
      )}
    </div>
  );
}
