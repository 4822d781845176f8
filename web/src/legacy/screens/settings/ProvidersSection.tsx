// "Models & connections": the page heading and the model connections page,
// whose code loads on first use.

import { useT } from "../../../i18n/TranslationContext";
import { deferredComponent } from "../../../ui/lazy/deferredComponent";
import { compareEngineVersion } from "../../model/lifecycle/versions";
import { ROUTE_TEXTS } from "../../model/conversations/spaceSwitch";
import type { LegacyConnection } from "../../model/window/connection";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import type { ProviderSettingsProps } from "../providers/ProviderSettings";
import { SettingsLoading, SettingsPage } from "./SettingsLayout";
import { SETTINGS_TEXTS } from "./settingsTexts";

export const ProviderSettingsPage = deferredComponent<ProviderSettingsProps>(
  () => import("../providers/ProviderSettings").then((module) => module.ProviderSettings),
  () => <SettingsLoading text={SETTINGS_TEXTS.en.pendingVersion} />,
);

export function ProvidersSection(props: {
  readonly model: LegacyWindowModel;
  readonly state: WindowState;
  readonly connection: LegacyConnection;
  readonly runRouteMutation?: <T>(operation: () => Promise<T>) => Promise<T>;
}) {
  const { model, state, connection } = props;
  const { t } = useT();
  const selected = state.sessions.find((session) => session.id === state.activeSessionId);
  const focus = state.settings.providerFocus;
  const comparison = compareEngineVersion(connection.engineInfo.version);
  return (
    <SettingsPage headingId="settings-providers-title" eyebrow={t("settingsSystem")} title={t("setProviders")} description={t("providerSettingsDescription")}>
      <ProviderSettingsPage
        client={connection.client}
        cwd={selected?.cwd || connection.engineInfo.cwd}
        locale={state.locale}
        scope={selected ? "workspace" : "global"}
        runRouteMutation={props.runRouteMutation ?? (() => Promise.reject(new Error(ROUTE_TEXTS[state.locale].busy)))}
        onSaved={() => void model.reloadDirectories()}
        onOrganizationActivated={(id) => model.organizationActivated(id)}
        engineNeedsRestart={comparison === "older" || comparison === "incompatible"}
        engineRestarting={connection.restarting}
        onRestartEngine={connection.restartEngine}
        focusVisionRequest={focus.visionRequest}
        focusOrganizationEnrollmentRequest={focus.enrollmentRequest}
        focusConnection={focus.connection}
      />
    </SettingsPage>
  );
}
