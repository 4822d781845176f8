// Adding a personal connection in three steps: choose the connection,
// verify its key, choose its defaults. Nothing is saved before a verified test.

import { useId } from "react";
import { effortLevelsOf } from "../../model/providers/drafts";
import {
  cancelAdd,
  chooseAddProvider,
  createConnection,
  setApiKey,
  setConnectionField,
  setConnectionId,
  setConnectionLabel,
  setConnectionModel,
  verifyNew,
} from "../../model/providers/personalActions";
import { isSubscriptionPlan, isValidConnectionId, modelAllowed, routeKey, selectablePresets, switchLocked } from "../../model/providers/routeRules";
import { AccountingNote } from "./ConnectionDiagnostics";
import { providerLabel } from "./displayNames";
import { ModelFields, PlanNote } from "./ModelFields";
import type { PageProps } from "./pageProps";

const NAME_UNITS = 80;
const ID_UNITS = 64;

function ProviderSelect({ state, store, t, locale, id }: PageProps & { id: string }) {
  const presets = selectablePresets(state.settings);
  const groups = [
    { label: t("subscriptionPlans"), entries: presets.filter((entry) => isSubscriptionPlan(entry.id)) },
    { label: t("apiProviders"), entries: presets.filter((entry) => entry.location === "cloud" && !isSubscriptionPlan(entry.id)) },
    { label: t("localProviders"), entries: presets.filter((entry) => entry.location === "local") },
  ].filter((group) => group.entries.length > 0);
  return (
    <select id={id} className="ui-select" value={state.connectionDraft.provider} disabled={state.personalBusy !== ""} onChange={(event) => chooseAddProvider(store, event.target.value)}>
      {groups.map((group) => (
        <optgroup key={group.label} label={group.label}>
          {group.entries.map((entry) => (
            <option key={entry.id} value={entry.id}>
              {providerLabel(state.settings, entry.id, locale)}
            </option>
          ))}
        </optgroup>
      ))}
    </select>
  );
}

export function AddConnectionForm(props: PageProps) {
  const { store, state, t, locale } = props;
  const settings = state.settings!;
  const draft = state.connectionDraft;
  const entry = settings.providers.find((candidate) => candidate.id === draft.provider);
  const ids = { provider: useId(), name: useId(), endpoint: useId(), key: useId(), id: useId() };
  const verified = state.verifiedRoutes.has(routeKey(draft.provider, draft.baseURL, draft.model));
  const options = state.liveModels.length > 0 ? state.liveModels : (entry?.knownModels ?? []);
  const busy = state.personalBusy !== "" || state.organizationBusy !== "" || state.phase !== "idle";
  const needsKey = entry?.auth === "api-key";
  const testable = !!draft.provider && draft.model.trim() !== "" && (!needsKey || state.apiKey.trim() !== "");
  const savable = testable && !busy && verified && modelAllowed(options, draft.model, verified, draft.provider, state.liveModels) && isValidConnectionId(draft.id) && draft.label.trim() !== "";
  const personal = settings.connections?.find((connection) => connection.id === "personal" && connection.provider === draft.provider && connection.model === draft.model);
  const levels = effortLevelsOf(draft.model, state.liveEntries, entry, personal?.effortLevels ?? []);
  const creating = state.personalBusy === "create";
  const step = (number: number, key: string, status: "done" | "current" | "todo") => (
    <li data-step={number} data-status={status}>
      <span>{number}</span> {t(key)}
    </li>
  );
  return (
    <form
      className="provider-detail provider-add-form"
      onSubmit={(event) => {
        event.preventDefault();
        if (savable) void createConnection(store, false);
      }}
    >
      <p className="settings-eyebrow">
        {t("personal")} · {t("addPersonal")}
      </p>
      <h3>{t("addPersonalTitle")}</h3>
      <p className="settings-description">{t("addPersonalDescription")}</p>
      <ol className="provider-steps" aria-label={t("setupProgress")}>
        {step(1, "stepProvider", "done")}
        {step(2, "stepCredential", verified ? "done" : "current")}
        {step(3, "stepModel", verified ? "current" : "todo")}
      </ol>
      <label htmlFor={ids.provider}>{t("stepProvider")}</label>
      <ProviderSelect {...props} id={ids.provider} />
      <label htmlFor={ids.name}>{t("connectionName")}</label>
      <input id={ids.name} className="ui-input" maxLength={NAME_UNITS} placeholder={t("connectionNamePlaceholder")} value={draft.label} onChange={(event) => setConnectionLabel(store, event.target.value)} />
      {entry && (entry.customBaseURL || entry.defaultBaseURL) ? (
        <>
          <label htmlFor={ids.endpoint}>{t("endpoint")}</label>
          <input id={ids.endpoint} className="ui-input" readOnly={!entry.customBaseURL} value={draft.baseURL} onChange={(event) => setConnectionField(store, { baseURL: event.target.value })} />
        </>
      ) : null}
      <PlanNote provider={draft.provider} t={t} />
      <AccountingNote authority={entry?.accounting} t={t} />
      {needsKey ? (
        <>
          <label htmlFor={ids.key}>{t("key")}</label>
          <input id={ids.key} className="ui-input" type="password" autoComplete="off" placeholder={t("keyNeed")} value={state.apiKey} onChange={(event) => setApiKey(store, event.target.value)} />
        </>
      ) : (
        <p className="settings-description">{entry?.auth === "oauth" ? t("oauth") : t("noKey")}</p>
      )}
      <div className="provider-actions">
        <button type="button" className="ui-button" disabled={!testable || busy} onClick={() => void verifyNew(store)}>
          {state.personalBusy === "test-new" ? t("testing") : t("verifyAndLoad")}
        </button>
        <span className="settings-description">{verified ? t("connected") : t("stepCredential")}</span>
      </div>
      <ModelFields
        entry={entry}
        model={draft.model}
        effort={draft.reasoningEffort}
        options={options}
        live={state.liveModels.length > 0}
        verified={verified}
        effortLevels={levels}
        disabled={busy}
        t={t}
        locale={locale}
        onModel={(model) => setConnectionModel(store, model)}
        onEffort={(reasoningEffort) => setConnectionField(store, { reasoningEffort })}
      />
      <details className="settings-disclosure">
        <summary>{t("advanced")}</summary>
        <label htmlFor={ids.id}>{t("connectionId")}</label>
        <input id={ids.id} className="ui-input" maxLength={ID_UNITS} value={draft.id} onChange={(event) => setConnectionId(store, event.target.value)} />
        <p className="settings-description">{t("connectionIdHint")}</p>
      </details>
      <p className="settings-description">{t("keySafety")}</p>
      <div className="provider-actions">
        <button type="button" className="ui-button" disabled={creating} onClick={() => cancelAdd(store)}>
          {t("cancel")}
        </button>
        {switchLocked(settings) ? null : (
          <button type="button" className="ui-button ui-button-primary" disabled={!savable} onClick={() => void createConnection(store, true)}>
            {creating ? t("saving") : t("addAndUsePersonal")}
          </button>
        )}
        <button type="submit" className="ui-button" disabled={!savable}>
          {creating ? t("saving") : t("saveConnectionOnly")}
        </button>
      </div>
    </form>
  );
}
