// "Chat bots": the engine's chat-bot gateways with their transport,
// credential and direct-message state, and what the engine lets the desktop
// do with each of them.

import { useEffect, useMemo } from "react";
import { adviceKey, credentialKey, directKey, directNotice, isOnline, lastSignal, showsAdvice, statusBadge, type GatewayStatus } from "../../model/connections/gateways";
import { GatewayStore, type GatewayClient, type GatewayState } from "../../model/connections/GatewayStore";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { useStore } from "../conversation/useStore";
import { SettingsBadge, SettingsCard, SettingsNotice } from "../settings/SettingsLayout";
import { FeishuCredentialPanel } from "./FeishuCredentialPanel";
import { GATEWAY_TEXTS, type GatewayTextKey } from "./gatewayTexts";
import { WeixinLoginPanel } from "./WeixinLoginPanel";

export type GatewayTexts = Readonly<Record<GatewayTextKey, string>>;

const dateLocale = (locale: WindowLocale) => (locale === "zh" ? "zh-CN" : "en");

interface RowProps {
  readonly gateway: GatewayStatus;
  readonly state: GatewayState;
  readonly store: GatewayStore;
  readonly texts: GatewayTexts;
  readonly locale: WindowLocale;
}

function describe(gateway: GatewayStatus, texts: GatewayTexts, locale: WindowLocale): string {
  const parts = [texts[credentialKey(gateway) as GatewayTextKey]];
  if (gateway.running) parts.push(texts[directKey(gateway.directMessageAccess)]);
  const signal = lastSignal(gateway);
  const when = signal === null ? texts.never : new Date(signal).toLocaleString(dateLocale(locale), { dateStyle: "medium", timeStyle: "short" });
  parts.push(`${texts.lastSignal}: ${when}`);
  return parts.join(" · ");
}

function LifecycleButton({ gateway, state, store, texts }: Omit<RowProps, "locale">) {
  const busy = state.lifecycle?.platform === gateway.platform ? state.lifecycle.action : null;
  if (gateway.running && gateway.managedByServe) {
    return (
      <button type="button" className="ui-button" disabled={state.lifecycle !== null} onClick={() => void store.runLifecycle(gateway.platform, "stop")}>
        {busy === "stop" ? texts.stoppingConnector : texts.stopConnector}
      </button>
    );
  }
  if (!gateway.running && store.offers.lifecycle && gateway.configuration === "ready") {
    return (
      <button type="button" className="ui-button" disabled={state.lifecycle !== null} onClick={() => void store.runLifecycle(gateway.platform, "start")}>
        {busy === "start" ? texts.launching : texts.launch}
      </button>
    );
  }
  return null;
}

function GatewayRow({ gateway, state, store, texts, locale }: RowProps) {
  const badge = statusBadge(gateway);
  const notice = directNotice(gateway);
  const advice = adviceKey(gateway, store.offers);
  const prefix = `${gateway.label} · `;
  const weixin = gateway.platform === "weixin";
  const feishu = gateway.platform === "feishu";
  return (
    <li className="connections-gateway" data-platform={gateway.platform}>
      <div className="settings-item">
        <div className="settings-item-text">
          <strong>{gateway.label}</strong>
          <p className="settings-description">{describe(gateway, texts, locale)}</p>
        </div>
        <div className="settings-item-control settings-tags">
          {gateway.pid !== undefined ? <span className="settings-description">{`${texts.pid} ${gateway.pid}`}</span> : null}
          {gateway.running && !gateway.managedByServe ? <SettingsBadge>{texts.managedExternally}</SettingsBadge> : null}
          <SettingsBadge tone={badge.tone}>{texts[badge.key]}</SettingsBadge>
          <LifecycleButton gateway={gateway} state={state} store={store} texts={texts} />
          {weixin ? (
            <button type="button" className="ui-button" disabled={!store.offers.login || state.loginStarting || store.loginActive()} onClick={() => void store.startLogin()}>
              {state.loginStarting ? texts.refreshing : gateway.configured ? texts.logInAgain : texts.logIn}
            </button>
          ) : null}
        </div>
      </div>
      {notice ? <SettingsNotice tone={notice.tone} title={prefix + texts[notice.titleKey]} body={texts[notice.bodyKey as GatewayTextKey]} /> : null}
      {advice && showsAdvice(gateway, store.offers) ? (
        <SettingsNotice tone={gateway.running || gateway.configured ? "warning" : "neutral"} title={prefix + texts[badge.key]} body={texts[advice as GatewayTextKey].replace("{platform}", gateway.platform)} />
      ) : null}
      {gateway.pendingAuthorization ? (
        <SettingsNotice
          tone="warning"
          title={prefix + texts.pairingTitle}
          body={`${texts.pairingBody} ${gateway.pendingAuthorization.code}`}
          actions={
            store.offers.approve ? (
              <button type="button" className="ui-button" disabled={state.approving} onClick={() => void store.approve(gateway.platform, gateway.pendingAuthorization!.id)}>
                {state.approving ? texts.pairingApproving : texts.pairingApprove}
              </button>
            ) : undefined
          }
        />
      ) : null}
      {weixin && state.login ? <WeixinLoginPanel login={state.login} error={state.loginError} store={store} texts={texts} locale={dateLocale(locale)} /> : null}
      {feishu && store.offers.saveCredential ? <FeishuCredentialPanel gateway={gateway} state={state} store={store} texts={texts} /> : null}
    </li>
  );
}

function OnlineBadge({ gateways, texts }: { readonly gateways: readonly GatewayStatus[]; readonly texts: GatewayTexts }) {
  const online = gateways.filter(isOnline);
  const ready = online.every((gateway) => gateway.directMessageAccess === "ready");
  return <SettingsBadge tone={online.length > 0 && ready ? "success" : "neutral"}>{`${online.length} ${texts.transportOnline}`}</SettingsBadge>;
}

export function GatewaySettings({ client, locale }: { readonly client: GatewayClient | null; readonly locale: WindowLocale }) {
  const store = useMemo(() => new GatewayStore(client), [client]);
  useEffect(() => {
    store.open();
    return () => store.close();
  }, [store]);
  const state = useStore(store);
  const texts = localTexts(GATEWAY_TEXTS, locale);
  const notices = [state.lifecycleNotice, state.approvalNotice, state.loginNotice].filter((notice) => notice !== null);
  return (
    <SettingsCard
      title={texts.title}
      description={texts.subtitle}
      aside={
        <div className="settings-tags">
          <OnlineBadge gateways={state.gateways} texts={texts} />
          <button type="button" className="ui-button" disabled={!client || state.loading} onClick={() => void store.refresh(true)}>
            {state.loading ? texts.refreshing : texts.refresh}
          </button>
        </div>
      }
    >
      {state.tooOld ? <SettingsNotice tone="warning" title={texts.unavailable} /> : null}
      {state.loadError ? <SettingsNotice tone="error" title={texts.loadFailed} body={state.loadError} /> : null}
      {state.loginError && !state.login ? <SettingsNotice tone="error" title={texts.loginFailed} body={state.loginError} /> : null}
      {notices.map((notice) => (
        <SettingsNotice key={notice.key} tone={notice.tone} title={texts[notice.key as GatewayTextKey]} />
      ))}
      <ul className="connections-gateways">
        {state.gateways.map((gateway) => (
          <GatewayRow key={gateway.platform} gateway={gateway} state={state} store={store} texts={texts} locale={locale} />
        ))}
      </ul>
    </SettingsCard>
  );
}
