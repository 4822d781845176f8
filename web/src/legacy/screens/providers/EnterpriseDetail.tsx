// An enterprise connection: access, managed model, services and condition,
// with its check, re-enrolment and removal.

import { formatTime } from "../../model/providers/diagnostics";
import { accessLabel, serviceKey } from "../../model/providers/enterpriseRules";
import { checkEnterprise, openEnrollment, removeEnterprise } from "../../model/providers/enterpriseActions";
import type { EnterpriseConnection } from "../../model/providers/providerRecords";
import { AccountingNote, ConnectionDiagnostics } from "./ConnectionDiagnostics";
import { effortName } from "./ModelFields";
import type { PageProps } from "./pageProps";

export function EnterpriseDetail(props: PageProps & { connection: EnterpriseConnection; confirm: (question: string) => boolean }) {
  const { store, state, t, locale, connection } = props;
  const current = state.settings!.current;
  const access = accessLabel(connection.accessState);
  const busy = state.organizationBusy !== "";
  const expiry = formatTime(connection.expiresAt, locale) ?? (connection.tokenNeverExpires ? t("permanent") : t("never"));
  const check = state.checkResults[connection.id];
  const serviceName = (service: string) => {
    const text = t(serviceKey(service));
    return text === serviceKey(service) ? "" : text;
  };
  return (
    <div className="provider-detail" data-detail="organization">
      <header className="provider-detail-head">
        <p className="settings-eyebrow">
          {t("managed")} · {connection.gatewayHost}
        </p>
        <h3>{connection.label}</h3>
        <span className={`provider-access provider-tone-${access.tone}`}>{t(access.key)}</span>
      </header>
      <dl className="provider-facts">
        <dt>{t("organizationModel")}</dt>
        <dd>{connection.model || t("noValue")}</dd>
        <dt>{t("defaultEffort")}</dt>
        <dd>{connection.reasoningEffort ? effortName(connection.reasoningEffort, t) : t("effortAutomatic")}</dd>
        <dt>{t("controlAddress")}</dt>
        <dd>{connection.gatewayHost}</dd>
        <dt>{t("expires")}</dt>
        <dd>{expiry}</dd>
      </dl>
      {connection.active ? <ConnectionDiagnostics health={current.health} capabilities={current.capabilities} t={t} locale={locale} /> : null}
      {connection.availableModels.length > 0 ? (
        <p>
          {t("authorizedModels")} · {connection.availableModels.join(", ")}
        </p>
      ) : null}
      {connection.services.length > 0 ? (
        <div>
          <strong>{t("organizationServices")}</strong>
          <ul>
            {connection.services.map((service) => (
              <li key={`${service.service}:${service.host}`} title={`${service.host} · v${service.configVersion}`}>
                {serviceName(service.service) ? `${serviceName(service.service)} · ${service.host}` : service.host}
              </li>
            ))}
          </ul>
        </div>
      ) : null}
      <AccountingNote authority={connection.active ? (current.accounting ?? "organization") : "organization"} t={t} />
      <p className="settings-description">{t("managedData")}</p>
      {state.organizations?.switchLocked && current.profileSource !== "pin" ? <p role="alert">{t("pinned")}</p> : null}
      {check !== undefined ? <p data-check={check ? "ok" : "failed"}>{check ? `${t("checkMark")} ${t("reachable")}` : `${t("warningMark")} ${t("unreachable")}`}</p> : null}
      <div className="provider-actions">
        <button type="button" className="ui-button" disabled={busy} onClick={() => void checkEnterprise(store, connection.id)}>
          {state.organizationBusy === `check:${connection.id}` ? t("checkingOrganization") : t("checkOrganization")}
        </button>
        <button type="button" className="ui-button" disabled={busy} onClick={() => openEnrollment(store, connection.id)}>
          {t("reenroll")}
        </button>
        <button type="button" className="ui-button ui-button-danger" disabled={busy} onClick={() => void removeEnterprise(store, connection.id, props.confirm(t("removeConfirm")))}>
          {state.organizationBusy === `remove:${connection.id}` ? t("removing") : t("remove")}
        </button>
      </div>
    </div>
  );
}
