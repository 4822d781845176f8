// The colleagues directory: the people of the Workspace on one tab, the
// tasks board on the other, switched with the arrow keys like any tab list.

import { useRef, type KeyboardEvent } from "react";
import { ColleagueAvatar } from "../shared/ColleagueAvatar";
import { agentDisplayName, agentTitle } from "../shared/labels";
import type { Tab } from "../shared/routes";
import type { SectionSlotProps } from "../shared/slotProps";
import { useOverview } from "./overviewStore";
import { TasksBoard } from "./TasksBoard";
import "../../../ui/controls/controls.css";
import "./colleagues.css";
import { useT } from "../../../i18n/TranslationContext";

const TABS: readonly Tab[] = ["people", "tasks"];

export function ColleaguesSection(props: SectionSlotProps) {
  const { t, locale } = useT();
  const { model, view, route } = props;
  const { overview, refresh } = useOverview(model, view.workspace);
  const tabRefs = useRef<Record<string, HTMLButtonElement | null>>({});
  const colleagues = (view.workspace?.agents ?? []).filter((agent) => agent.kind === "colleague" && agent.state === "active");
  const choose = (tab: Tab) => {
    props.navigate?.({ section: "colleagues", tab });
    tabRefs.current[tab]?.focus();
  };
  const onTabKey = (event: KeyboardEvent) => {
    const index = TABS.indexOf(route.tab);
    const targets: Record<string, number> = { ArrowRight: (index + 1) % TABS.length, ArrowLeft: (index - 1 + TABS.length) % TABS.length, Home: 0, End: TABS.length - 1 };
    const next = targets[event.key];
    if (next === undefined) return;
    event.preventDefault();
    choose(TABS[next]!);
  };

  return (
    <section className="colleagues">
      <div className="colleagues-tabs" role="tablist" onKeyDown={onTabKey}>
        {TABS.map((tab) => (
          <button
            key={tab}
            ref={(element) => {
              tabRefs.current[tab] = element;
            }}
            type="button"
            role="tab"
            id={`colleagues-tab-${tab}`}
            aria-selected={route.tab === tab}
            tabIndex={route.tab === tab ? 0 : -1}
            className="colleagues-tab"
            onClick={() => choose(tab)}
          >
            {t(tab === "people" ? "ws.colleagues.tab.people" : "ws.colleagues.tab.tasks")}
            {tab === "tasks" && overview.tasksTabBadge > 0 && (
              <span className="colleagues-badge" aria-label={t("ws.sec.pending", { n: overview.tasksTabBadge })}>
                {overview.tasksTabBadge}
              </span>
            )}
          </button>
        ))}
      </div>
      <div role="tabpanel" aria-labelledby={`colleagues-tab-${route.tab}`} className="colleagues-panel">
        {route.tab === "people" ? (
          <>
            <div className="colleagues-head">
              <h2>{t("ws.colleagues.title")}</h2>
              <button type="button" className="ui-button" onClick={props.discussNewColleague}>
                {t("ws.colleagues.discuss")}
              </button>
            </div>
            {colleagues.length === 0 ? (
              <p className="colleagues-note">{t("ws.dm.empty")}</p>
            ) : (
              <ul className="colleagues-people">
                {colleagues.map((agent) => (
                  <li key={agent.agentId}>
                    <button type="button" className="colleagues-person" disabled={props.disconnected} onClick={() => props.openAgent(agent.agentId)}>
                      <ColleagueAvatar agent={agent} large />
                      <span className="colleagues-person-text">
                        <span className="colleagues-person-name">{agentDisplayName(agent) || agent.agentId}</span>
                        <span className="colleagues-note">{agentTitle(agent, locale) || t("ws.role.colleague")}</span>
                      </span>
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </>
        ) : (
          <TasksBoard overview={overview} view={view} refresh={refresh} openAgent={props.openAgent} />
        )}
      </div>
    </section>
  );
}
