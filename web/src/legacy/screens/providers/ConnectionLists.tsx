// The left column: the personal connections and the enterprise ones.

import { accessLabel } from "../../model/providers/enterpriseRules";
import { clickEnterprise, openEnrollment } from "../../model/providers/enterpriseActions";
import { openAddForm, selectConnection } from "../../model/providers/personalActions";
import type { PageProps } from "./pageProps";
import { connectionProvider, providerLabel } from "./displayNames";

export function PersonalGroup({ store, state, t, locale }: PageProps) {
  const settings = state.settings!;
  const list = settings.connections;
  const adding = state.selection?.kind === "add-personal";
  const locked = state.phase !== "idle" || state.personalBusy !== "" || state.organizationBusy !== "";
  const draft = state.connectionDraft;
  return (
    <section className="provider-group" aria-label={t("personalConnections")}>
      <header className="provider-group-head">
        <h3>{t("personalConnections")}</h3>
        <button type="button" className="ui-button provider-add" aria-label={t("addPersonal")} title={t("addPersonal")} disabled={!list || adding || locked} onClick={() => openAddForm(store)}>
          {t("addMark")}
        </button>
      </header>
      <p className="settings-description">{list ? t("personalConnectionCount", { count: list.length }) : t("personalUnavailable")}</p>
      {(list ?? []).map((connection) => (
        <button
          key={connection.id}
          type="button"
          className="provider-entry"
          data-connection={connection.id}
          aria-current={state.selection?.kind === "connection" && state.selection.id === connection.id ? "true" : undefined}
          disabled={locked}
          onClick={() => selectConnection(store, connection.id)}
        >
          <strong>{connection.label}</strong>
          <small>
            {connectionProvider(settings, connection, locale, t)} · {connection.model}
          </small>
          {connection.active ? <span className="settings-badge settings-tone-success">{t("active")}</span> : null}
        </button>
      ))}
      {adding ? (
        <div className="provider-entry is-draft" aria-current="true">
          <strong>{draft.label || t("newPersonalDraft")}</strong>
          <small>
            {providerLabel(settings, draft.provider, locale)}
            {draft.model ? ` · ${draft.model}` : ""}
          </small>
          <span className="settings-badge">{t("unsavedPersonalDraft")}</span>
        </div>
      ) : null}
      {list && list.length === 0 && !adding ? (
        <button type="button" className="provider-entry is-large" disabled={locked} onClick={() => openAddForm(store)}>
          <strong>{t("addPersonal")}</strong>
          <small>{t("addFirstPersonal")}</small>
        </button>
      ) : null}
    </section>
  );
}

export function EnterpriseGroup({ store, state, t }: PageProps) {
  const unsupported = state.organizationsUnsupported;
  const connections = state.organizations?.connections ?? [];
  const busy = state.organizationBusy !== "";
  const caption = unsupported ? t("organizationUnavailable") : connections.length > 0 ? t("organizationCount", { count: connections.length }) : t("ownedConnections");
  return (
    <section className="provider-group" aria-label={t("managed")}>
      <header className="provider-group-head">
        <h3>{t("managed")}</h3>
        <button type="button" className="ui-button provider-add" aria-label={t("addOrganization")} title={t("addOrganization")} disabled={unsupported || busy} onClick={() => openEnrollment(store)}>
          {t("addMark")}
        </button>
      </header>
      <p className="settings-description">{caption}</p>
      {unsupported
        ? null
        : connections.map((connection) => (
            <button
              key={connection.id}
              type="button"
              className="provider-entry"
              data-organization={connection.id}
              aria-current={state.selection?.kind === "organization" && state.selection.id === connection.id ? "true" : undefined}
              disabled={busy}
              onClick={() => void clickEnterprise(store, connection.id)}
            >
              <span className={`provider-dot provider-tone-${accessLabel(connection.accessState).tone}`} aria-hidden="true" />
              <strong>{connection.label}</strong>
              <small>{connection.gatewayHost}</small>
              {connection.active ? <span className="settings-badge settings-tone-success">{t("active")}</span> : null}
            </button>
          ))}
      {!unsupported && connections.length === 0 ? (
        <button type="button" className="provider-entry is-large" disabled={busy} onClick={() => openEnrollment(store)}>
          <strong>{t("addFirstOrganization")}</strong>
          <small>{t("organizationEmptyHint")}</small>
        </button>
      ) : null}
    </section>
  );
}
