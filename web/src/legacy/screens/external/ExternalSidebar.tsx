// The colleagues sidebar in "external" mode: the way back, the sources,
// the search and the sessions found, with "Load more" and a refresh.

import { useT } from "../../../i18n/TranslationContext";
import { Icon } from "../../../ui/icons/Icon";
import type { ExternalSessionsModel } from "../../model/external/ExternalSessionsModel";
import { sessionStateKey, sourceBadge, sourceStateKey, visibleSessions } from "../../model/external/externalRules";
import type { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import { conversationTime } from "../../model/window/conversationList";
import { useStore } from "../conversation/useStore";

export interface ExternalSidebarProps {
  readonly window: LegacyWindowModel;
  readonly model: ExternalSessionsModel;
}

export function ExternalSidebar({ window, model }: ExternalSidebarProps) {
  const { t } = useT();
  const state = useStore(model);
  // Engines first, then the managed terminal.
  const sources = [...(state.sources ?? [])].sort((a, b) => Number(a.id === "runtime") - Number(b.id === "runtime"));
  const sessions = visibleSessions(state.sessions, state.search);
  return (
    <section className="external-side" aria-label={t("codingRecoveryTitle")}>
      <button type="button" className="external-back ui-button" onClick={() => window.setInbox("agents")}>
        {t("codingRecoveryBack")}
      </button>
      <div className="external-side-sources" role="group" aria-label={t("externalSessionsSources")}>
        {sources.map((source) => {
          const managed = source.id === "runtime";
          return (
            <button
              key={source.id}
              type="button"
              className="external-side-source"
              aria-pressed={state.sourceId === source.id}
              title={managed ? t("externalSessionsTerminalSources") : source.version || source.label}
              disabled={state.listLoading || source.state !== "ready"}
              onClick={() => model.selectSource(source.id)}
            >
              <span className="external-badge">{sourceBadge(source.id)}</span>
              <span>{managed ? t("externalSessionsManagedTerminal") : source.label}</span>
              <small>{t(sourceStateKey(source.state))}</small>
            </button>
          );
        })}
      </div>
      <label className="legacy-search">
        <Icon name="search" size={14} />
        <input type="search" spellCheck={false} placeholder={t("search")} aria-label={t("search")} value={state.search} onChange={(event) => model.setSearch(event.target.value)} />
      </label>
      <ul className="external-side-list" aria-label={t("externalSessionsCount")}>
        {sessions.map((session) => (
          <li key={session.id}>
            <button type="button" className="external-side-session" aria-current={session.id === state.selectedId ? "true" : undefined} onClick={() => model.select(session.id)}>
              <span className="external-badge">{sourceBadge(session.sourceId)}</span>
              <span className="external-side-title">{session.title}</span>
              <small>
                {[conversationTime(session.updatedAt), session.workspaceName, t(sessionStateKey(session.state))].filter(Boolean).join(" · ")}
              </small>
            </button>
          </li>
        ))}
      </ul>
      {sessions.length === 0 ? (
        <p className="external-side-empty" role="status">
          {state.listLoading ? t("externalSessionsRefreshing") : state.listError || t("externalSessionsEmpty")}
        </p>
      ) : null}
      {state.nextCursor !== null ? (
        <button type="button" className="ui-button" disabled={state.moreLoading} onClick={() => void model.loadMore()}>
          {state.moreLoading ? t("externalSessionsLoadingMore") : t("externalSessionsLoadMore")}
        </button>
      ) : null}
      <button type="button" className="ui-button" disabled={state.listLoading} onClick={() => model.refresh()}>
        {t("externalSessionsRefresh")}
      </button>
    </section>
  );
}
