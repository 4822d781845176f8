import { memo } from "react";
import { deskTimeText } from "../../model/desk/deskFormat";
import type { DeskTask } from "../../model/desk/deskRecords";
import { valueLabel, type GroupsCopy } from "./groupsCopy";

export interface TaskCardProps {
  readonly copy: GroupsCopy;
  readonly task: DeskTask;
  onOpen(taskId: string): void;
}

export const TaskCard = memo(function TaskCard({ copy, task, onOpen }: TaskCardProps) {
  return (
    <button type="button" className="groups-task" data-task={task.id} data-state={task.state} onClick={() => onOpen(task.id)}>
      <span className="groups-task-tags">
        <span>{task.kind === "dispatch" ? copy.kindDispatch : copy.kindFeedback}</span>
        <span data-risk={task.risk}>{task.risk === "high" ? copy.riskHigh : copy.riskLow}</span>
      </span>
      <strong className="groups-task-title">{task.title}</strong>
      <span className="groups-task-excerpt">{task.excerpt || "—"}</span>
      <span className="groups-task-foot">
        <span>{valueLabel(copy, "state", task.state)}</span>
        <span>{deskTimeText(task.updatedAt, copy.locale)} →</span>
      </span>
    </button>
  );
});
