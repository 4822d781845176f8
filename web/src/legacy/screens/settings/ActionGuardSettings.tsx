// Action Guard: the decision engine and its mode, the TypeSafe model,
// endpoint and write-only key, the local engine's preparation and test, and
// the restart a saved policy needs.

import { useEffect, useState } from "react";
import type { EngineClient } from "../../engine";
import { DECISION_ENGINES, GUARD_MODES, isDirty, isLocal, localErrorWording, type ZedaRecord, type ZedaStatus } from "../../model/settings/actionGuard";
import { ActionGuardStore, type GuardNotice, type GuardState } from "../../model/settings/ActionGuardStore";
import { localTexts } from "../../model/window/localTexts";
import { useStore } from "../conversation/useStore";
import { ACTION_GUARD_TEXTS, type ActionGuardTextKey } from "./actionGuardTexts";
import { SettingsBadge, SettingsCard, SettingsItem, SettingsLoading, SettingsNotice } from "./SettingsLayout";

export const ACTION_GUARD_ID = "settings-action-guard";
const KEY_FIELD_ID = "settings-jev-api-key";

const ENGINE_LABELS = { off: "off", typesafe: "typesafe", "zeda-mlx": "zeda" } as const;
const ZEDA_LABELS: Record<ZedaStatus, ActionGuardTextKey> = {
  unsupported: "localUnsupported",
  missing: "localMissing",
  preparing: "localPreparing",
  ready: "localReady",
  error: "localFailed",
};

export interface ActionGuardProps {
  readonly client: EngineClient | null;
  readonly cwd: string;
  readonly locale: "en" | "zh";
  readonly restarting: boolean;
  readonly onRestartEngine: () => void;
}

type Texts = Readonly<Record<ActionGuardTextKey, string>>;

function noticeView(notice: GuardNotice, texts: Texts) {
  const title = notice.titleKey ? texts[notice.titleKey] : (notice.title ?? "");
  const body = notice.bodyKey ? texts[notice.bodyKey] : notice.body;
  return <SettingsNotice tone={notice.tone} title={title} body={body} />;
}

function LocalPanel({ zeda, texts, locale }: { readonly zeda: ZedaRecord; readonly texts: Texts; readonly locale: "en" | "zh" }) {
  return (
    <div className="settings-local-panel" data-status={zeda.status}>
      <div className="settings-tags">
        <strong>{texts.localTitle}</strong>
        <SettingsBadge tone={zeda.status === "ready" ? "success" : "warning"}>{texts[ZEDA_LABELS[zeda.status]]}</SettingsBadge>
      </div>
      <p className="settings-description">{texts.localHint}</p>
      <code className="settings-code">{zeda.model}</code>
      <p className="settings-description">{texts.localScope}</p>
      <SettingsNotice tone="warning" title={texts.localBoundary} />
      {zeda.error ? <SettingsNotice tone="error" title={texts.localFailed} body={localErrorWording(zeda.error, locale)} /> : null}
    </div>
  );
}

function GuardFieldsView({ store, state, texts, locale }: { readonly store: ActionGuardStore; readonly state: GuardState; readonly texts: Texts; readonly locale: "en" | "zh" }) {
  const settings = state.settings!;
  const local = isLocal(state);
  const busy = state.saving || state.testing || state.preparing;
  const typed = state.key.trim() !== "";
  const status = settings.zeda?.status;
  const showManaged = !settings.engineEditable || (!local && (!settings.modeEditable || !settings.modelEditable || !settings.baseURLEditable || !settings.credentialEditable));
  return (
    <>
      <SettingsItem title={texts.engine} hint={texts.engineHint} controlId="settings-guard-engine">
        <select id="settings-guard-engine" className="settings-select" value={state.engine} disabled={!settings.engineEditable || busy} onChange={(event) => store.setField({ engine: event.target.value })}>
          {DECISION_ENGINES.filter((engine) => engine !== "zeda-mlx" || settings.zeda).map((engine) => (
            <option key={engine} value={engine} disabled={engine === "zeda-mlx" && !settings.zeda?.supported}>
              {texts[ENGINE_LABELS[engine]]}
            </option>
          ))}
        </select>
      </SettingsItem>
      <SettingsItem title={texts.mode} hint={local ? texts.localMode : texts.modeHint} controlId="settings-guard-mode">
        <select id="settings-guard-mode" className="settings-select" value={state.mode} disabled={local || !settings.modeEditable || busy} onChange={(event) => store.setField({ mode: event.target.value })}>
          {GUARD_MODES.map((mode) => (
            <option key={mode} value={mode}>
              {texts[mode]}
            </option>
          ))}
        </select>
      </SettingsItem>
      {local && settings.zeda ? (
        <LocalPanel zeda={settings.zeda} texts={texts} locale={locale} />
      ) : local ? null : (
        <>
          <SettingsItem title={texts.model} controlId="settings-jev-model">
            <input id="settings-jev-model" className="settings-field" value={state.model} disabled={!settings.modelEditable || state.saving} onChange={(event) => store.setField({ model: event.target.value })} />
          </SettingsItem>
          <SettingsItem title={texts.endpoint} controlId="settings-typesafe-endpoint">
            <input id="settings-typesafe-endpoint" className="settings-field" value={state.endpoint} disabled={!settings.baseURLEditable || state.saving} onChange={(event) => store.setField({ endpoint: event.target.value })} />
          </SettingsItem>
          <SettingsItem title={texts.credential} hint={texts.credentialHint} controlId={KEY_FIELD_ID}>
            <SettingsBadge tone={settings.credential === "missing" ? "warning" : "success"}>{texts[settings.credential]}</SettingsBadge>
            <input
              id={KEY_FIELD_ID}
              type="password"
              className="settings-field"
              autoComplete="off"
              spellCheck={false}
              placeholder={texts.keyPlaceholder}
              value={state.key}
              disabled={!settings.credentialEditable || state.saving}
              onChange={(event) => store.setField({ key: event.target.value })}
            />
          </SettingsItem>
        </>
      )}
      {showManaged ? <SettingsNotice tone="warning" title={texts.managed} /> : null}
      <div className="settings-actions">
        {local && settings.zeda?.supported ? (
          <button type="button" className="ui-button" disabled={busy || status === "preparing" || status === "ready"} onClick={() => void store.prepare()}>
            {status === "preparing" || state.preparing ? texts.localPreparing : texts.localPrepare}
          </button>
        ) : null}
        {!local && settings.credential === "stored" && settings.credentialEditable ? (
          <button type="button" className="ui-button ui-button-danger" disabled={state.saving || state.testing} onClick={() => void store.removeStoredKey()}>
            {texts.remove}
          </button>
        ) : null}
        <button
          type="button"
          className="ui-button"
          disabled={busy || (local ? status !== "ready" : !typed && settings.credential === "missing")}
          onClick={() => void store.test()}
        >
          {state.testing ? texts.testing : local ? texts.localTest : texts.test}
        </button>
        <button type="button" className="ui-button ui-button-primary" disabled={!isDirty(settings, state) || busy || (local && status !== "ready")} onClick={() => void store.save()}>
          {state.saving ? texts.saving : texts.save}
        </button>
      </div>
    </>
  );
}

export function ActionGuardSettings({ client, cwd, locale, restarting, onRestartEngine }: ActionGuardProps) {
  const texts = localTexts(ACTION_GUARD_TEXTS, locale);
  const [store] = useState(() => new ActionGuardStore({ client, cwd, locale, confirm: (key) => window.confirm(ACTION_GUARD_TEXTS[locale][key]) }));
  const state = useStore(store);
  useEffect(() => {
    void store.load();
    return () => store.dispose();
  }, [store]);
  const settings = state.settings;
  const aside = settings ? <SettingsBadge tone={settings.engine !== "off" ? "success" : "warning"}>{settings.engine !== "off" ? texts.enabled : texts.disabled}</SettingsBadge> : null;
  return (
    <SettingsCard id={ACTION_GUARD_ID} title={texts.title} description={texts.description} aside={aside}>
      {state.loading ? (
        <SettingsLoading text={texts.loading} />
      ) : !settings ? (
        <SettingsNotice tone="warning" title={texts.upgrade} />
      ) : (
        <>
          <GuardFieldsView store={store} state={state} texts={texts} locale={locale} />
          {state.notice ? noticeView(state.notice, texts) : null}
          {state.restartNeeded ? (
            <SettingsNotice
              tone="warning"
              title={texts.restartTitle}
              body={texts.restartHint}
              actions={
                <button type="button" className="ui-button ui-button-primary" disabled={restarting} onClick={onRestartEngine}>
                  {restarting ? texts.restarting : texts.restart}
                </button>
              }
            />
          ) : null}
          {!isLocal(state) ? <SettingsNotice title={texts.safety} /> : null}
        </>
      )}
      {/* Load failures show even without settings. */}
      {!settings && state.notice ? noticeView(state.notice, texts) : null}
    </SettingsCard>
  );
}
