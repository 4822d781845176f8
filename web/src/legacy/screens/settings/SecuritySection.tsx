// "Safety & permissions": Computer Use, Action Guard, the default approval for
// new sessions and how much execution evidence conversations show.

import { useT } from "../../../i18n/TranslationContext";
import type { LegacyConnection } from "../../model/window/connection";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { APPROVAL_MODES, EXECUTION_VIEWS, type ApprovalMode, type ExecutionView } from "../../model/window/storedPreferences";
import { ActionGuardSettings } from "./ActionGuardSettings";
import { ComputerUseSettings } from "./ComputerUseSettings";
import { SettingsCard, SettingsItem, SettingsNotice, SettingsPage } from "./SettingsLayout";

const APPROVAL_LABELS: Record<ApprovalMode, string> = {
  "": "approvalDefault",
  suggest: "approvalSuggest",
  "auto-edit": "approvalAutoEdit",
  "full-auto": "approvalFullAuto",
};

const VIEW_LABELS: Record<ExecutionView, readonly [string, string]> = {
  concise: ["executionModeConcise", "executionModeConciseHint"],
  standard: ["executionModeStandard", "executionModeStandardHint"],
  debug: ["executionModeDebug", "executionModeDebugHint"],
};

const isApprovalMode = (value: string): value is ApprovalMode => (APPROVAL_MODES as readonly string[]).includes(value);

export function SecuritySection({ model, state, connection }: { readonly model: LegacyWindowModel; readonly state: WindowState; readonly connection: LegacyConnection }) {
  const { t } = useT();
  const { client, engineInfo, restarting, restartEngine } = connection;
  // A new engine starts both cards afresh.
  const engineKey = `${engineInfo.pid}:${engineInfo.cwd}`;
  return (
    <SettingsPage headingId="settings-security-title" eyebrow={t("settingsSystem")} title={t("setSecurity")} description={t("securityDescription")}>
      <ComputerUseSettings
        key={engineKey}
        client={client}
        cwd={engineInfo.cwd}
        restarting={restarting}
        onRestartEngine={restartEngine}
        onPluginsChanged={() => void model.reloadPlugins()}
      />
      <ActionGuardSettings key={`${engineKey}:${state.locale}`} client={client} cwd={engineInfo.cwd} locale={state.locale} restarting={restarting} onRestartEngine={restartEngine} />
      <SettingsCard title={t("approvalTitleSetting")} description={t("approvalDescription")}>
        <SettingsItem title={t("defaultApprovalTitle")} hint={t("apprHint")} controlId="tavo-default-approval">
          <select
            id="tavo-default-approval"
            className="settings-select"
            value={state.approval}
            onChange={(event) => isApprovalMode(event.target.value) && model.setApproval(event.target.value)}
          >
            {APPROVAL_MODES.map((mode) => (
              <option key={mode} value={mode}>
                {t(APPROVAL_LABELS[mode])}
              </option>
            ))}
          </select>
        </SettingsItem>
        {state.approval === "full-auto" ? (
          <SettingsNotice tone="warning" title={t("fullAutoWarning")} body={t("fullAutoWarningHint")} />
        ) : (
          <SettingsNotice title={t("boundaryTitle")} body={t("boundaryHint")} />
        )}
      </SettingsCard>
      <SettingsCard title={t("executionDisplayTitle")} description={t("executionDisplayDescription")}>
        <SettingsItem title={t("executionDisplayTitle")} hint={t(VIEW_LABELS[state.executionView][1])}>
          <div className="settings-segmented" role="radiogroup" aria-label={t("executionDisplayTitle")}>
            {EXECUTION_VIEWS.map((view) => (
              <button
                key={view}
                type="button"
                role="radio"
                aria-checked={state.executionView === view}
                className="settings-segment"
                onClick={() => model.setExecutionView(view)}
              >
                {t(VIEW_LABELS[view][0])}
              </button>
            ))}
          </div>
        </SettingsItem>
        <SettingsNotice title={t("executionPrivacyTitle")} body={t("executionPrivacyHint")} />
      </SettingsCard>
    </SettingsPage>
  );
}
