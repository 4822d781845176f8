// The advanced view of this computer's coding sessions: a locked notice
// outside the personal Space; else the sources, then the overview or the
// selected session.

import { useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { EngineClient } from "../../engine";
import type { ExternalSessionsModel } from "../../model/external/ExternalSessionsModel";
import { sourceBadge, sourceStateKey, twoDigits } from "../../model/external/externalRules";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { useStore } from "../conversation/useStore";
import { SelectedSession } from "./SelectedSession";
import { SessionMemory } from "./sessionMemory";
import { useAnswerableSession } from "./useSessionQuestions";
import "./external.css";

export interface ExternalSessionsViewProps {
  readonly model: ExternalSessionsModel;
  readonly client: EngineClient;
  readonly personal: boolean;
  readonly locale: WindowLocale;
}

const PRINCIPLES = [
  ["externalSessionsMetadataOnly", "externalSessionsMetadataOnlyBody"],
  ["externalSessionsPersonalOnly", "externalSessionsPersonalOnlyBody"],
  ["externalSessionsResumeFirst", "externalSessionsResumeFirstBody"],
] as const;

export function ExternalSessionsView({ model, client, personal, locale }: ExternalSessionsViewProps) {
  const { t } = useT();
  const state = useStore(model);
  const [memory] = useState(() => new SessionMemory());
  useAnswerableSession(personal ? (model.selected()?.id ?? null) : null);
  if (!personal) {
    return (
      <section className="external-view external-locked" aria-label={t("externalSessionsUnavailableTitle")}>
        <span className="external-eyebrow">{t("externalSessionsEyebrow")}</span>
        <h2>{t("externalSessionsUnavailableTitle")}</h2>
        <p>{t("externalSessionsUnavailableBody")}</p>
      </section>
    );
  }
  const sources = state.sources ?? [];
  const groups = [
    { title: t("externalSessionsEngineSources"), members: sources.filter((source) => source.id !== "runtime") },
    { title: t("externalSessionsTerminalSources"), members: sources.filter((source) => source.id === "runtime") },
  ].filter((group) => group.members.length > 0);
  const selected = model.selected();
  const busy = selected ? (state.phases[selected.id] ?? "") !== "" : false;
  return (
    <section className="external-view" aria-label={t("externalSessionsTitle")}>
      <header className="external-top">
        <div>
          <span className="external-eyebrow">{t("externalSessionsEyebrow")}</span>
          <h2>{t("externalSessionsTitle")}</h2>
          <p>{t("externalSessionsDescription")}</p>
        </div>
        <button type="button" className="ui-button" disabled={state.listLoading || busy} onClick={() => model.refresh()}>
          {state.listLoading ? t("externalSessionsRefreshing") : t("externalSessionsRefresh")}
        </button>
      </header>
      <div className="external-controls">
        <span className="external-count">
          <strong>{twoDigits(sources.filter((source) => source.state === "ready").length)}</strong> {t("externalSessionsSources")}
        </span>
        <span className="external-count">
          <strong>{twoDigits(state.sessions.length)}</strong> {t("externalSessionsCount")}
        </span>
        {groups.map((group) => (
          <div key={group.title} className="external-group" role="group" aria-label={group.title}>
            <span>{group.title}</span>
            {group.members.map((source) => (
              <button
                key={source.id}
                type="button"
                className="external-source"
                aria-pressed={state.sourceId === source.id}
                disabled={state.listLoading || source.state !== "ready"}
                onClick={() => model.selectSource(source.id)}
              >
                <span className="external-badge">{sourceBadge(source.id)}</span>
                <span>{source.id === "runtime" ? t("externalSessionsManagedTerminal") : source.label}</span>
                <small>{t(sourceStateKey(source.state))}</small>
                <small>{source.capabilities.observeLive ? t("externalSessionsModeLive") : t("externalSessionsModeHistory")}</small>
              </button>
            ))}
          </div>
        ))}
        <span className="external-seal">{t("externalSessionsSafeBridge")}</span>
      </div>
      {state.listError ? (
        <p className="external-error" role="alert">
          {state.listError}
        </p>
      ) : null}
      {selected ? (
        <SelectedSession key={selected.id} model={model} client={client} session={selected} locale={locale} notes={memory.of(selected.id)} />
      ) : (
        <div className="external-overview">
          <h3>{t("externalSessionsNoSelectionTitle")}</h3>
          <p>{t("externalSessionsNoSelectionBody")}</p>
          <ol>
            {PRINCIPLES.map(([title, body], index) => (
              <li key={title}>
                <span>{twoDigits(index + 1)}</span>
                <strong>{t(title)}</strong>
                <p>{t(body)}</p>
              </li>
            ))}
          </ol>
        </div>
      )}
    </section>
  );
}
