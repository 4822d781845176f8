// The one personal profile of engines without named connections.

import { useId } from "react";
import { effortLevelsOf } from "../../model/providers/drafts";
import { setApiKey } from "../../model/providers/personalActions";
import { savePreset, setPresetField, setPresetModel, testPreset } from "../../model/providers/presetActions";
import { keepKey, modelAllowed, routeKey, routeLocked } from "../../model/providers/routeRules";
import { AccountingNote } from "./ConnectionDiagnostics";
import { providerLabel } from "./displayNames";
import { ModelFields, PlanNote } from "./ModelFields";
import type { PageProps } from "./pageProps";

export function PresetForm(props: PageProps) {
  const { store, state, t, locale } = props;
  const settings = state.settings!;
  const { current } = settings;
  const draft = state.presetDraft;
  const entry = settings.providers.find((candidate) => candidate.id === draft.provider);
  const endpointId = useId();
  const keyId = useId();
  const kept = keepKey(current, draft, entry);
  const verified = state.verifiedRoutes.has(routeKey(draft.provider, draft.baseURL, draft.model));
  const options = state.liveModels.length > 0 ? state.liveModels : (entry?.knownModels ?? []);
  const sameRoute = draft.provider === current.provider && draft.model.trim() === current.model;
  const levels = effortLevelsOf(draft.model, state.liveEntries, entry, sameRoute ? current.effortLevels : []);
  const idle = state.phase === "idle" && state.personalBusy === "" && state.organizationBusy === "";
  const testable = draft.model.trim() !== "" && (entry?.auth !== "api-key" || state.apiKey.trim() !== "" || kept) && !routeLocked(current) && idle;
  const savable = testable && modelAllowed(options, draft.model, verified, draft.provider, state.liveModels);
  return (
    <div className="provider-detail" data-detail="preset">
      <p className="settings-eyebrow">
        {entry?.location === "local" ? t("local") : t("cloud")} · {t("preset")}
      </p>
      <h3>{providerLabel(settings, draft.provider, locale)}</h3>
      <span className="settings-badge">{t("personal")}</span>
      <ModelFields
        entry={entry}
        model={draft.model}
        effort={draft.reasoningEffort}
        options={options}
        live={state.liveModels.length > 0}
        verified={verified}
        effortLevels={levels}
        disabled={!idle}
        t={t}
        locale={locale}
        onModel={(model) => setPresetModel(store, model)}
        onEffort={(reasoningEffort) => setPresetField(store, { reasoningEffort })}
      />
      {entry && (entry.customBaseURL || entry.defaultBaseURL) ? (
        <>
          <label htmlFor={endpointId}>{t("endpoint")}</label>
          <input id={endpointId} className="ui-input" readOnly={!entry.customBaseURL} value={draft.baseURL} onChange={(event) => setPresetField(store, { baseURL: event.target.value })} />
        </>
      ) : null}
      {entry?.auth === "api-key" ? (
        <>
          <label htmlFor={keyId}>{t("key")}</label>
          <input id={keyId} className="ui-input" type="password" autoComplete="off" placeholder={kept ? t("keyKeep") : t("keyNeed")} value={state.apiKey} onChange={(event) => setApiKey(store, event.target.value)} />
        </>
      ) : (
        <p className="settings-description">{entry?.auth === "oauth" ? t("oauth") : t("noKey")}</p>
      )}
      <PlanNote provider={draft.provider} t={t} />
      <p className="settings-description">{entry?.location === "local" ? t("dataLocal") : t("dataCloud")}</p>
      <AccountingNote authority={entry?.accounting} t={t} />
      <div className="provider-actions">
        <button type="button" className="ui-button" disabled={!testable} onClick={() => void testPreset(store)}>
          {state.phase === "testing" ? t("testing") : t("test")}
        </button>
        <button type="button" className="ui-button ui-button-primary" disabled={!savable} onClick={() => void savePreset(store)}>
          {state.phase === "saving" ? t("saving") : current.profileId === "personal" ? t("save") : t("switchSave")}
        </button>
      </div>
    </div>
  );
}
