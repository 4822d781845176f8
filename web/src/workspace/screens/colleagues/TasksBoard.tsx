// The tasks board: approvals first under "Needs you", then every task by its
// group, closed ones drawn as settled.

import type { WorkspaceModelView } from "../../model/modelView";
import { agentDisplayName } from "../shared/labels";
import type { OverviewSnapshot } from "./overviewStore";
import type { TaskRecord, WaitingRecord } from "./overviewState";
import { TASK_GROUPS } from "./taskStatus";
import { useT } from "../../../i18n/TranslationContext";

export interface TasksBoardProps {
  readonly overview: OverviewSnapshot;
  readonly view: WorkspaceModelView;
  readonly refresh: () => void;
  readonly openAgent: (agentId: string, approvalId?: string) => void;
}

function ApprovalCard({ record, openAgent }: { record: WaitingRecord; openAgent: TasksBoardProps["openAgent"] }) {
  const { t } = useT();
  return (
    <article className="tasks-card">
      <header className="tasks-card-head">
        <span>{t("ws.await.kind.approval")}</span>
        <span className="tasks-state">{t("ws.tasks.status.pending")}</span>
      </header>
      <h4>{t("ws.approval.summary", { name: record.title })}</h4>
      <footer className="tasks-card-foot">
        <span className="colleagues-note">{t("ws.approval.boundary")}</span>
        <button type="button" className="ui-button" onClick={() => openAgent(record.agentId, record.id)}>
          {t("ws.tasks.openConversation")}
        </button>
      </footer>
    </article>
  );
}

function TaskCard({ task, colleague, openAgent }: { task: TaskRecord; colleague: string; openAgent: TasksBoardProps["openAgent"] }) {
  const { t } = useT();
  return (
    <article className="tasks-card" data-settled={task.group === "closed" ? "true" : undefined}>
      <header className="tasks-card-head">
        <span>{t("ws.colleagues.tab.tasks")}</span>
        <span className="tasks-state" data-status={task.status}>
          {t(`ws.tasks.status.${task.status}`)}
        </span>
      </header>
      <h4>{task.title || t("ws.tasks.untitled")}</h4>
      <footer className="tasks-card-foot">
        <span className="colleagues-note">{colleague}</span>
        {task.agentId ? (
          <button type="button" className="ui-button" onClick={() => openAgent(task.agentId!)}>
            {t("ws.tasks.openConversation")}
          </button>
        ) : (
          <span className="colleagues-note">{t("ws.tasks.record")}</span>
        )}
      </footer>
    </article>
  );
}

export function TasksBoard({ overview, view, refresh, openAgent }: TasksBoardProps) {
  const { t } = useT();
  const agents = overview.snapshots[0]?.agents ?? view.workspace?.agents ?? [];
  const colleagueOf = (task: TaskRecord) =>
    task.colleagueLabel || agentDisplayName(agents.find((agent) => agent.agentId === task.agentId)) || t("ws.role.colleague");
  const approvals = overview.waiting.filter((record) => record.kind === "approval");
  const groups = TASK_GROUPS.map((group) => {
    const tasks = overview.tasks.filter((task) => task.group === group && task.status !== "pending");
    const waiting = group === "needsYou" ? approvals : [];
    return { group, tasks, waiting, count: tasks.length + waiting.length };
  }).filter((entry) => entry.count > 0);
  const nothing = groups.length === 0;

  return (
    <div className="tasks">
      <p className="colleagues-note">{t("ws.tasks.intro")}</p>
      <p className="colleagues-note">{t(overview.historyAvailable ? "ws.tasks.history" : "ws.tasks.currentOnly")}</p>
      {overview.loading && <p className="colleagues-note">{t("common.loading")}</p>}
      {overview.incomplete && (
        <p className="tasks-warning" role="status">
          {t("ws.tasks.unavailable")}{" "}
          <button type="button" className="ui-button" onClick={refresh}>
            {t("ws.tasks.retry")}
          </button>
        </p>
      )}
      {nothing && !overview.loading && !overview.incomplete && <p className="colleagues-note">{t("ws.tasks.empty")}</p>}
      {groups.map(({ group, tasks, waiting, count }) => (
        <section key={group} className="tasks-group" data-group={group}>
          <h3>
            {t(`ws.tasks.group.${group}`)} <span className="colleagues-note">{count}</span>
          </h3>
          {waiting.map((record) => (
            <ApprovalCard key={`approval-${record.id}`} record={record} openAgent={openAgent} />
          ))}
          {tasks.map((task) => (
            <TaskCard key={`task-${task.id}`} task={task} colleague={colleagueOf(task)} openAgent={openAgent} />
          ))}
        </section>
      ))}
    </div>
  );
}
