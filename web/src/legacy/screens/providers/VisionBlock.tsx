// The vision-first route: a dedicated image model bound to the active
// connection, verified before it is saved.

import { useId } from "react";
import { saveVision, setVisionEnabled, setVisionField, setVisionProvider, setVisionSource, verifyVision } from "../../model/providers/visionActions";
import { keepVisionKey, offeredVisionModels, visionAdapters, visionModelAuthorized } from "../../model/providers/visionRules";
import { routeLabel, providerLabel } from "./displayNames";
import { ModelCombobox } from "./ModelCombobox";
import type { PageProps } from "./pageProps";
import { describeModel, formatModel } from "./texts/modelGuides";

function VisionFields({ store, state, t, locale }: PageProps) {
  const settings = state.settings!;
  const record = settings.vision!;
  const { form } = state.vision;
  const ids = { provider: useId(), model: useId(), endpoint: useId(), key: useId() };
  const managed = record.usesManagedCredential;
  const adapters = visionAdapters(settings);
  const adapter = adapters.find((entry) => entry.id === form.provider);
  const offered = offeredVisionModels(settings, state.vision);
  const kept = keepVisionKey(record, form, state.clearVisionKey);
  const needsKey = form.source === "custom" && adapter?.auth === "api-key";
  const hintPlan = form.source === "custom" ? form.provider : settings.current.provider;
  const running = state.visionBusy !== "";
  const canVerify = (form.source === "current" || !!adapter) && (!needsKey || state.visionKey.trim() !== "" || kept) && !running;
  return (
    <>
      {managed ? null : (
        <div className="provider-vision-source" role="group" aria-label={t("visionSource")}>
          {(["current", "custom"] as const).map((source) => (
            <button key={source} type="button" className="ui-button" aria-pressed={form.source === source} disabled={running} onClick={() => setVisionSource(store, source)}>
              {source === "current" ? t("visionSourceCurrent") : t("visionSourceCustom")}
              <small>{source === "current" ? t("visionSourceCurrentHint") : t("visionSourceCustomHint")}</small>
            </button>
          ))}
        </div>
      )}
      {form.source === "custom" && !managed ? (
        <>
          <label htmlFor={ids.provider}>{t("visionProvider")}</label>
          <select id={ids.provider} className="ui-select" value={form.provider} disabled={running} onChange={(event) => setVisionProvider(store, event.target.value)}>
            {adapters.map((entry) => (
              <option key={entry.id} value={entry.id}>
                {providerLabel(settings, entry.id, locale)}
              </option>
            ))}
          </select>
          <p className="settings-description">{t("visionProviderHint")}</p>
        </>
      ) : null}
      <label htmlFor={ids.model}>{t("visionModel")}</label>
      <ModelCombobox
        id={ids.model}
        value={form.model}
        options={offered}
        allowCustom={false}
        disabled={running}
        labels={{ search: t("modelSearch"), custom: t("customModel"), customBadge: t("customModelBadge"), noMatches: t("noModelMatches"), current: t("active"), check: t("checkMark") }}
        formatOption={formatModel(hintPlan, locale)}
        describeOption={describeModel(hintPlan, locale)}
        onChange={(model) => setVisionField(store, { model })}
      />
      <p className="settings-description">{t("visionModelHint")}</p>
      {managed ? (
        <p className="settings-description">{t("visionManaged")}</p>
      ) : form.source === "custom" ? (
        <>
          <label htmlFor={ids.endpoint}>{t("visionEndpoint")}</label>
          <input id={ids.endpoint} className="ui-input" readOnly={!adapter?.customBaseURL} value={form.baseURL} onChange={(event) => setVisionField(store, { baseURL: event.target.value })} />
          <p className="settings-description">{t("visionEndpointHint")}</p>
          {needsKey ? (
            <>
              <label htmlFor={ids.key}>{t("visionKey")}</label>
              <input
                id={ids.key}
                className="ui-input"
                type="password"
                autoComplete="off"
                placeholder={kept ? t("visionKeyKeep") : ""}
                disabled={state.clearVisionKey}
                value={state.visionKey}
                onChange={(event) => store.patch({ visionKey: event.target.value })}
              />
              <p className="settings-description">{t("visionKeyHint")}</p>
            </>
          ) : (
            <p className="settings-description">{t("noKey")}</p>
          )}
          {record.apiKeyConfigured && needsKey ? (
            <button type="button" className="ui-button" aria-pressed={state.clearVisionKey} onClick={() => store.patch({ clearVisionKey: !state.clearVisionKey, visionKey: "" })}>
              {t("visionClearKey")}
              {state.clearVisionKey ? ` ${t("checkMark")}` : ""}
            </button>
          ) : null}
        </>
      ) : null}
      {offered.length === 0 ? <p className="settings-description">{t("visionNoModels")}</p> : null}
      {!state.vision.verified && !managed ? <p className="settings-description">{t("visionLoadRequired")}</p> : null}
      {!visionModelAuthorized(record, form.source, form.model) ? <p role="alert">{t("visionUnauthorized")}</p> : null}
      {store.supports("settings.vision.test") ? (
        <button type="button" className="ui-button" disabled={!canVerify} onClick={() => void verifyVision(store)}>
          {running ? t("visionLoading") : t("visionLoad")}
        </button>
      ) : null}
    </>
  );
}

export function VisionBlock(props: PageProps & { blockRef: React.RefObject<HTMLElement | null> }) {
  const { store, state, t, locale } = props;
  const settings = state.settings!;
  const record = settings.vision;
  const { form, verified } = state.vision;
  const editable = store.supports("settings.vision.save") && !!record;
  const managed = record?.usesManagedCredential ?? false;
  const noModels = managed && !form.enabled && (record?.availableModels.length ?? 0) === 0;
  const offered = record ? offeredVisionModels(settings, state.vision) : [];
  const savable =
    state.visionBusy === "" &&
    (!form.enabled || (form.model.trim() !== "" && offered.includes(form.model) && visionModelAuthorized(record, form.source, form.model) && (managed || verified)));
  return (
    <section ref={props.blockRef} className="provider-vision" aria-labelledby="provider-vision-title" tabIndex={-1}>
      <h3 id="provider-vision-title">{t("visionTitle")}</h3>
      <p className="settings-description">{t("visionSummary")}</p>
      <p>
        {t("visionBoundTo")} · {routeLabel(settings, state.organizations, locale, t)}
      </p>
      {editable ? (
        <label className="provider-check">
          <input
            type="checkbox"
            checked={form.enabled}
            disabled={!record.editable || state.visionBusy !== "" || noModels}
            onChange={(event) => setVisionEnabled(store, event.target.checked)}
          />
          {t("visionEnabled")}
        </label>
      ) : null}
      {!editable ? (
        <p className="settings-description">{t("visionUnavailable")}</p>
      ) : !record.editable ? (
        <p role="alert">{t("visionEnvironment")}</p>
      ) : noModels ? (
        <p className="settings-description">{t("visionNoModels")}</p>
      ) : form.enabled ? (
        <VisionFields {...props} />
      ) : null}
      {editable && record.editable ? (
        <button type="button" className="ui-button ui-button-primary" disabled={!savable} onClick={() => void saveVision(store)}>
          {state.visionBusy === "save" ? t("visionSaving") : t("visionSave")}
        </button>
      ) : null}
    </section>
  );
}
