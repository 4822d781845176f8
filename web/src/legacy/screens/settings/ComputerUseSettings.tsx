// Computer Use: the strongest screen action Tavo may request, the apps it
// may touch, the native backend, and the structured browser control.

import { useEffect, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { EngineClient } from "../../engine";
import { COMPUTER_MODES, isComputerDirty, type ComputerMode } from "../../model/settings/computerUse";
import { ComputerUseStore } from "../../model/settings/ComputerUseStore";
import { SECURITY_FOCUS_ID } from "../../model/window/settingsSections";
import { useStore } from "../conversation/useStore";
import { SettingsBadge, SettingsCard, SettingsItem, SettingsLoading, SettingsNotice } from "./SettingsLayout";

const MODE_LABELS: Record<ComputerMode, string> = {
  off: "computerUseModeOff",
  read: "computerUseModeRead",
  click: "computerUseModeClick",
  full: "computerUseModeFull",
};

const isMode = (value: string): value is ComputerMode => (COMPUTER_MODES as readonly string[]).includes(value);

export interface ComputerUseProps {
  readonly client: EngineClient | null;
  readonly cwd: string;
  readonly restarting: boolean;
  readonly onRestartEngine: () => void;
  readonly onPluginsChanged: () => void;
}

export function ComputerUseSettings({ client, cwd, restarting, onRestartEngine, onPluginsChanged }: ComputerUseProps) {
  const { t } = useT();
  const [store] = useState(() => new ComputerUseStore(client, cwd, onPluginsChanged, t("computerUseSaved")));
  const state = useStore(store);
  useEffect(() => {
    void store.load();
    return () => store.dispose();
  }, [store]);
  const { settings } = state;
  const browserReady = settings?.browser.installed && settings.browser.enabled;
  const aside = settings ? (
    <SettingsBadge tone={settings.mode === "off" ? "warning" : "success"}>{t(settings.mode === "off" ? "computerUseDisabled" : "computerUseEnabled")}</SettingsBadge>
  ) : null;
  return (
    <SettingsCard id={SECURITY_FOCUS_ID} title={t("computerUseTitle")} description={t("computerUseDescription")} aside={aside}>
      {state.loading ? <SettingsLoading text={t("loading")} /> : null}
      {!state.loading && !settings ? <SettingsNotice tone="warning" title={t("computerUseUnsupportedTitle")} body={t("computerUseUnsupportedHint")} /> : null}
      {!state.loading && settings ? (
        <>
          <SettingsItem title={t("computerUseModeTitle")} hint={t("computerUseModeHint")} controlId="settings-computer-mode">
            <select
              id="settings-computer-mode"
              className="settings-select"
              value={state.mode}
              disabled={!settings.modeEditable || state.saving}
              onChange={(event) => isMode(event.target.value) && store.edit({ mode: event.target.value })}
            >
              {COMPUTER_MODES.map((mode) => (
                <option key={mode} value={mode}>
                  {t(MODE_LABELS[mode])}
                </option>
              ))}
            </select>
          </SettingsItem>
          <SettingsItem title={t("computerUseAppsTitle")} hint={t("computerUseAppsHint")} controlId="settings-computer-apps">
            <textarea
              id="settings-computer-apps"
              className="settings-field"
              rows={3}
              placeholder={t("computerUseAppsPlaceholder")}
              value={state.apps}
              disabled={!settings.appsEditable || state.saving}
              onChange={(event) => store.edit({ apps: event.target.value })}
            />
          </SettingsItem>
          {!settings.modeEditable || !settings.appsEditable ? <SettingsNotice tone="warning" title={t("computerUseManagedTitle")} body={t("computerUseManagedHint")} /> : null}
          <SettingsItem title={t("computerUseBackendTitle")} hint={t("computerUseBackendHint")}>
            <SettingsBadge>{`${settings.platform} · ${settings.backend}`}</SettingsBadge>
          </SettingsItem>
          <SettingsItem title={t("computerUseBrowserTitle")} hint={t("computerUseBrowserHint")}>
            {browserReady ? (
              <SettingsBadge tone="success">{settings.browser.version ? `${t("computerUseBrowserReady")} · ${settings.browser.version}` : t("computerUseBrowserReady")}</SettingsBadge>
            ) : (
              <>
                <SettingsBadge tone="warning">{t("computerUseBrowserMissing")}</SettingsBadge>
                <button
                  type="button"
                  className="ui-button"
                  disabled={state.installing || !client || !client.supports("settings.computer.browser.install")}
                  onClick={() => void store.installBrowser()}
                >
                  {t(state.installing ? "computerUseBrowserInstalling" : "computerUseBrowserInstall")}
                </button>
              </>
            )}
          </SettingsItem>
          <div className="settings-actions">
            <button type="button" className="ui-button ui-button-primary" disabled={!isComputerDirty(settings, state.mode, state.apps) || state.saving} onClick={() => void store.save()}>
              {t(state.saving ? "computerUseSaving" : "computerUseSave")}
            </button>
          </div>
          {state.restartNeeded ? (
            <SettingsNotice
              tone="success"
              title={t("computerUseRestartTitle")}
              body={t("computerUseRestartHint")}
              actions={
                <button type="button" className="ui-button ui-button-primary" disabled={restarting} onClick={onRestartEngine}>
                  {t(restarting ? "restarting" : "computerUseRestartAction")}
                </button>
              }
            />
          ) : null}
        </>
      ) : null}
      {state.notice ? <SettingsNotice tone={state.notice.tone} title={state.notice.text} /> : null}
      {!state.loading && settings ? <SettingsNotice title={t("computerUseSafetyTitle")} body={t("computerUseSafetyHint")} /> : null}
    </SettingsCard>
  );
}
