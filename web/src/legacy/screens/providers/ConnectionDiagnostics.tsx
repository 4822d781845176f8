// A connection's condition, last failure, next recovery probe and the
// current model's capabilities, with who counts its usage.

import { accountingKeys, capabilityKey, conditionKey, contextTokens, failureKindKey, nextProbe } from "../../model/providers/diagnostics";
import type { Capabilities, Health } from "../../model/providers/providerRecords";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import type { PageText } from "./texts";

export function ConnectionDiagnostics({ health, capabilities, t, locale }: { health?: Health; capabilities?: Capabilities; t: PageText; locale: WindowLocale }) {
  if (!health && !capabilities) return null;
  const condition = conditionKey(health);
  const probe = nextProbe(health, locale);
  const context = contextTokens(capabilities, locale);
  const failures = health?.consecutiveFailures ?? 0;
  return (
    <section className="provider-diagnostics" aria-label={t("connectionHealthLabel")}>
      <p>
        <strong>{t("connectionHealthLabel")}</strong> · <span data-condition={condition}>{t(condition)}</span>
      </p>
      <p className="settings-description">{t(`${condition}Hint`)}</p>
      {health?.lastFailureKind ? (
        <p>
          {t("lastFailure")} · {t(failureKindKey(health.lastFailureKind))}
        </p>
      ) : null}
      {failures > 0 ? <p>{t("connectionFailures", { count: failures })}</p> : null}
      {probe ? <p>{t("connectionRetry", { time: probe })}</p> : null}
      <dl className="provider-capabilities" aria-label={t("modelCapabilitiesLabel")}>
        <dt>{t("capabilityImage")}</dt>
        <dd>{t(capabilityKey(capabilities?.imageInput))}</dd>
        <dt>{t("capabilityTools")}</dt>
        <dd>{t(capabilityKey(capabilities?.toolCalling))}</dd>
        <dt>{t("capabilityReasoning")}</dt>
        <dd>{t(capabilityKey(capabilities?.reasoning))}</dd>
        <dt>{t("capabilityContext")}</dt>
        <dd data-capability="context">{context ? `${context}${t("tokens")}` : t("capabilityContextUnknown")}</dd>
      </dl>
    </section>
  );
}

export function AccountingNote({ authority, t }: { authority?: string; t: PageText }) {
  const keys = accountingKeys(authority);
  return (
    <p className="provider-accounting">
      {t("accountingLabel")} · {t(keys.label)}
      <span className="settings-description"> {t(keys.hint)}</span>
    </p>
  );
}
