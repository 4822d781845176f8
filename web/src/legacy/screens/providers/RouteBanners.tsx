// Above the connections: where the route comes from, and the banners for an
// older engine, environment overrides, a project pin and an expiring token.

import { tokenWarning } from "../../model/providers/enterpriseRules";
import { unpinProject } from "../../model/providers/presetActions";
import { selectablePresets, LEGACY_PROVIDER_IDS } from "../../model/providers/routeRules";
import { providerLabel, routeLabel } from "./displayNames";
import type { PageProps } from "./pageProps";

export interface RestartProps {
  readonly engineNeedsRestart: boolean;
  readonly engineRestarting: boolean;
  readonly onRestartEngine?: () => void;
}

export function RouteLine({ state, t, locale, scope }: PageProps & { scope: "global" | "workspace" }) {
  const settings = state.settings!;
  const { current } = settings;
  const enterprise = state.organizations?.connections.find((connection) => connection.active);
  const personal = settings.connections?.find((connection) => connection.active);
  const source = current.profileSource === "pin" ? t("projectOverride") : current.profileSource === "flag" || current.profileSource === "env" ? t("launchOverride") : t("globalDefault");
  const origin = enterprise ? enterprise.gatewayHost : personal ? providerLabel(settings, personal.provider, locale) : t("personal");
  return (
    <div className="provider-route" data-route-source={current.profileSource || "global"}>
      <p>
        {scope === "workspace" ? t("currentWorkspace") : t("current")} · {current.authenticated ? t("configured") : t("needsAuth")}
      </p>
      <strong>
        {routeLabel(settings, state.organizations, locale, t)} · {current.model}
      </strong>
      <p className="settings-description">
        {origin} · {source}
      </p>
    </div>
  );
}

export function RouteBanners(props: PageProps & RestartProps) {
  const { store, state, t } = props;
  const settings = state.settings!;
  const { current } = settings;
  const presets = selectablePresets(settings);
  const olderCatalogue = !presets.some((entry) => entry.id === "token-plan") && settings.providers.some((entry) => LEGACY_PROVIDER_IDS.includes(entry.id));
  const busy = state.phase !== "idle" || state.personalBusy !== "" || state.organizationBusy !== "";
  const warning = tokenWarning(current.profileKind, current.tokenExpiresAt, current.tokenExpired, Date.now());
  return (
    <>
      {props.engineNeedsRestart || olderCatalogue ? (
        <div className="settings-notice settings-tone-warning" role="alert">
          <strong>{t("engineRestartTitle")}</strong>
          <p>{t("engineRestartHint")}</p>
          {props.onRestartEngine ? (
            <button type="button" className="ui-button" disabled={props.engineRestarting || busy} onClick={props.onRestartEngine}>
              {props.engineRestarting ? t("engineRestarting") : t("engineRestart")}
            </button>
          ) : null}
        </div>
      ) : null}
      {current.environmentOverride ? (
        <p className="settings-notice settings-tone-warning" role="alert">
          {t("environment")}
        </p>
      ) : null}
      {current.profileSource === "pin" ? (
        <div className="settings-notice settings-tone-warning" role="alert">
          <strong>{t("projectPinnedTitle")}</strong>
          <p>{t("projectPinned")}</p>
          <button type="button" className="ui-button" disabled={state.organizationBusy !== ""} onClick={() => void unpinProject(store)}>
            {state.organizationBusy === "unpin-project" ? t("unpinningProject") : t("unpinProject")}
          </button>
        </div>
      ) : current.profileSource === "flag" || current.profileSource === "env" ? (
        <p className="settings-notice settings-tone-warning" role="alert">
          {t("pinned")}
        </p>
      ) : null}
      {warning ? (
        <p className={`settings-badge settings-tone-${warning === "expired" ? "error" : "warning"}`} data-token={warning}>
          {t(warning)}
        </p>
      ) : null}
    </>
  );
}
