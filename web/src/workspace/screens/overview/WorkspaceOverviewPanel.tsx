// The Workspace section of the main screen: counts of the colleagues' work
// and one card per colleague that opens its conversation.

import type { AgentRecord } from "../../core/workspaceView";
import type { WorkspaceActivity } from "../../model/workspaceActivity";
import { ColleagueAvatar } from "../shared/ColleagueAvatar";
import { agentDisplayName, agentTitle } from "../shared/labels";
import "./overview.css";
import { useT } from "../../../i18n/TranslationContext";

export interface WorkspaceOverviewPanelProps {
  readonly activity: WorkspaceActivity;
  readonly colleagues: readonly AgentRecord[];
  readonly onRefresh: () => void;
  readonly onOpen: (agentId: string) => void;
}

const ACTIVE = new Set(["running", "draining"]);

export function WorkspaceOverviewPanel({ activity, colleagues, onRefresh, onOpen }: WorkspaceOverviewPanelProps) {
  const { t, locale } = useT();
  const snapshotOf = (agentId: string) => activity.snapshots.find((snapshot) => snapshot.selectedAgentId === agentId);
  const running = activity.snapshots.filter((snapshot) => ACTIVE.has(snapshot.conversation.state)).length;
  const completed = activity.tasks.filter((task) => task.status === "completed").length;
  const counts: ReadonlyArray<readonly [string, number]> = [
    ["vg.colleagues", colleagues.length],
    ["vg.running", running],
    ["vg.pending", activity.waiting.length],
    ["vg.completed", completed],
  ];
  return (
    <section className="overview-panel" aria-label={t("vg.overview")}>
      <dl className="overview-counts">
        {counts.map(([key, count]) => (
          <div key={key} className="overview-count">
            <dt>{t(key)}</dt>
            <dd>{count}</dd>
          </div>
        ))}
      </dl>
      {activity.incomplete && (
        <div className="overview-partial" role="status">
          <span>{t("vg.partial")}</span>
          <button type="button" className="overview-button" onClick={onRefresh}>
            {t("ws.tasks.retry")}
          </button>
        </div>
      )}
      <h2 className="overview-heading">{t("vg.active")}</h2>
      {colleagues.length === 0 ? (
        <p className="overview-empty">{t("vg.noColleagues")}</p>
      ) : (
        <ul className="overview-cards">
          {colleagues.map((agent) => {
            const snapshot = snapshotOf(agent.agentId);
            const waiting = activity.waiting.some((item) => item.agentId === agent.agentId);
            const busy = snapshot !== undefined && ACTIVE.has(snapshot.conversation.state);
            const [status, mark] = waiting ? ["vg.approval", "!"] : busy ? ["vg.running", "↻"] : ["vg.idle", "·"];
            const objective = (snapshot?.conversation as { objective?: unknown } | undefined)?.objective;
            const line = (typeof objective === "string" && objective.trim()) || agentTitle(agent, locale) || t("ws.role.colleague");
            return (
              <li key={agent.agentId}>
                <button type="button" className="overview-card" onClick={() => onOpen(agent.agentId)}>
                  <ColleagueAvatar agent={agent} large />
                  <span className="overview-card-body">
                    <span className="overview-card-name">{agentDisplayName(agent) || agent.agentId}</span>
                    <span className="overview-card-status" data-status={status}>
                      <span aria-hidden="true">{mark}</span> {t(status)}
                    </span>
                    <span className="overview-card-line">{line}</span>
                    <span className="overview-card-open">{t("vg.view")} ↗</span>
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
