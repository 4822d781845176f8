// A saved personal connection: its facts, condition, fallback place and
// actions, with the removal confirmation.

import { FALLBACK_LIMIT } from "../../model/providers/fallbackOrder";
import { askRemoval, cancelRemoval, confirmRemoval, moveFallback, openAddForm, testSaved, switchToConnection } from "../../model/providers/personalActions";
import { selectPreset } from "../../model/providers/presetActions";
import type { PersonalConnection } from "../../model/providers/providerRecords";
import { isLegacyProvider, selectablePresets, switchLocked } from "../../model/providers/routeRules";
import { AccountingNote, ConnectionDiagnostics } from "./ConnectionDiagnostics";
import { connectionProvider } from "./displayNames";
import type { PageProps } from "./pageProps";
import { RemoveConnectionDialog } from "./RemoveConnectionDialog";

const SHOWN_MODELS = 24;

function FallbackSection({ store, state, t, connection }: PageProps & { connection: PersonalConnection }) {
  const settings = state.settings!;
  const order = settings.fallbackConnectionIds;
  const index = order.indexOf(connection.id);
  const editable = settings.fallbackConnectionIdsEditable;
  const off = !editable || state.personalBusy !== "";
  const full = index < 0 && order.length >= FALLBACK_LIMIT;
  return (
    <section className="provider-fallback" aria-label={t("automaticFallbackTitle")}>
      <p>
        <strong>{t("automaticFallbackTitle")}</strong> · {index >= 0 ? t("automaticFallbackPosition", { position: index + 1 }) : t("automaticFallbackOff")}
      </p>
      <div className="provider-actions">
        {index >= 0 ? (
          <>
            <button type="button" className="ui-button" aria-label={t("automaticFallbackEarlier")} title={t("automaticFallbackEarlier")} disabled={off || index === 0} onClick={() => void moveFallback(store, connection.id, "earlier")}>
              {t("upMark")}
            </button>
            <button type="button" className="ui-button" aria-label={t("automaticFallbackLater")} title={t("automaticFallbackLater")} disabled={off || index === order.length - 1} onClick={() => void moveFallback(store, connection.id, "later")}>
              {t("downMark")}
            </button>
            <button type="button" className="ui-button" disabled={off} onClick={() => void moveFallback(store, connection.id, "disable")}>
              {t("automaticFallbackDisable")}
            </button>
          </>
        ) : (
          <button type="button" className="ui-button" disabled={off || full} onClick={() => void moveFallback(store, connection.id, "enable")}>
            {t("automaticFallbackEnable")}
          </button>
        )}
      </div>
      <p className="settings-description">{t("automaticFallbackDescription")}</p>
      {!editable ? <p className="settings-description">{t("automaticFallbackLocked")}</p> : null}
      {full ? <p className="settings-description">{t("automaticFallbackLimit")}</p> : null}
    </section>
  );
}

export function ConnectionDetail(props: PageProps & { connection: PersonalConnection }) {
  const { store, state, t, locale, connection } = props;
  const settings = state.settings!;
  const provider = connectionProvider(settings, connection, locale, t);
  const entry = settings.providers.find((candidate) => candidate.id === connection.provider);
  const legacy = isLegacyProvider(entry, connection.provider);
  const busy = state.personalBusy !== "" || state.organizationBusy !== "";
  const local = connection.location === "local";
  const canMigrate = legacy && selectablePresets(settings).some((preset) => preset.id === "token-plan");
  return (
    <div className="provider-detail" data-detail="connection">
      <header className="provider-detail-head">
        <p className="settings-eyebrow">
          {t("personal")} · {t("savedConnection")}
        </p>
        <h3>{connection.label}</h3>
        <span className={`settings-badge settings-tone-${connection.active ? "success" : "neutral"}`}>{connection.active ? t("active") : t("available")}</span>
        {connection.removable ? (
          <button type="button" className="ui-button ui-button-danger" disabled={busy} onClick={() => askRemoval(store, connection.id)}>
            {state.personalBusy === `remove:${connection.id}` ? t("removingPersonal") : t("removePersonal")}
          </button>
        ) : null}
      </header>
      <dl className="provider-facts">
        <dt>{t("profile")}</dt>
        <dd>{provider}</dd>
        <dt>{t("model")}</dt>
        <dd>{connection.model}</dd>
        <dt>{t("keyHintLabel")}</dt>
        <dd>{connection.keyHint || t("noSavedKey")}</dd>
      </dl>
      <ConnectionDiagnostics health={connection.health} capabilities={connection.capabilities} t={t} locale={locale} />
      {store.supports("settings.providers.failover.save") ? <FallbackSection {...props} /> : null}
      {connection.baseURL ? (
        <p>
          {t("endpoint")} · <code>{connection.baseURL}</code>
        </p>
      ) : null}
      <p className="settings-description">{local ? t("dataLocal") : t("dataCloud")}</p>
      <AccountingNote authority={connection.accounting ?? entry?.accounting ?? (local ? "local" : undefined)} t={t} />
      <p className="settings-description">{legacy ? t("legacyAlibabaHint") : t("immutableConnection")}</p>
      {state.liveModels.length > 0 ? (
        <p>
          {t("discovered")} · {state.liveModels.slice(0, SHOWN_MODELS).join(", ")}
        </p>
      ) : null}
      <div className="provider-actions">
        {canMigrate ? (
          <button type="button" className="ui-button" disabled={busy} onClick={() => (connection.legacyPersonal ? selectPreset(store, "token-plan") : openAddForm(store, "token-plan"))}>
            {t("migrateAlibaba")}
          </button>
        ) : null}
        <button type="button" className="ui-button" disabled={busy} onClick={() => void testSaved(store, connection.id)}>
          {state.personalBusy === `test:${connection.id}` ? t("testingSaved") : t("testSaved")}
        </button>
        <button type="button" className="ui-button" disabled={busy} onClick={() => openAddForm(store, connection.provider)}>
          {t("changePersonal")}
        </button>
        {connection.active ? null : (
          <button type="button" className="ui-button ui-button-primary" disabled={busy || switchLocked(settings)} onClick={() => void switchToConnection(store, connection.id)}>
            {state.personalBusy === `use:${connection.id}` ? t("usingPersonal") : t("usePersonal")}
          </button>
        )}
      </div>
      {state.removalCandidate === connection.id ? (
        <RemoveConnectionDialog
          connection={connection}
          providerLabel={provider}
          pending={state.personalBusy.startsWith("remove:")}
          t={t}
          onCancel={() => cancelRemoval(store)}
          onConfirm={() => void confirmRemoval(store)}
        />
      ) : null}
    </div>
  );
}
