// The settings dialog's "mobile" section: the account and relay, signing
// this desktop in by QR code, pairing a phone, and what the phone may see.

import { useEffect, useMemo } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { MobileStore, type CompanionStatus, type MobileClient, type MobileError, type MobileState } from "../../model/connections/MobileStore";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { SECTION_LABEL_KEYS } from "../../model/window/settingsSections";
import { useStore } from "../conversation/useStore";
import { SettingsBadge, SettingsCard, SettingsItem, SettingsNotice, SettingsPage, type SettingsTone } from "../settings/SettingsLayout";
import { PairingPanel, SignInPanel } from "./MobileInvitationPanels";
import { MOBILE_TEXTS, type MobileTextKey } from "./mobileTexts";
import { PublicationsCard } from "./PublicationsCard";
import "./connections.css";

export type MobileTexts = Readonly<Record<MobileTextKey, string>>;

export const mobileErrorText = (error: MobileError, texts: MobileTexts) => ("key" in error ? texts[error.key] : error.text);

const RELAY: Record<string, readonly [MobileTextKey, MobileTextKey, SettingsTone]> = {
  online: ["relayOnline", "relayOnlineBody", "success"],
  connecting: ["relayConnecting", "relayConnectingBody", "neutral"],
  retrying: ["relayRetrying", "relayRetryingBody", "warning"],
  unavailable: ["relayUnavailable", "relayUnavailableBody", "warning"],
  stopped: ["relayStopped", "relayStoppedBody", "warning"],
};

function relayTexts(relay: CompanionStatus["relay"]): readonly [MobileTextKey, MobileTextKey, SettingsTone] {
  if (!relay) return ["relayLegacy", "relayLegacyBody", "warning"];
  return RELAY[relay.state] ?? ["relayWaiting", relay.reason === "not_signed_in" ? "relayWaitingAccountBody" : "relayWaitingPairBody", "neutral"];
}

function StatusRows({ state, store, texts }: { readonly state: MobileState; readonly store: MobileStore; readonly texts: MobileTexts }) {
  const status = state.status;
  const account = status === null ? texts.accountChecking : (status.displayName ?? (store.offers.signIn ? texts.authorizationDescription : texts.accountMissingBody));
  const accountBadge = status === null ? texts.accountChecking : status.signedIn ? texts.accountReady : texts.accountMissing;
  const [relayTitle, relayBody, relayTone] = relayTexts(status?.relay ?? null);
  return (
    <>
      <SettingsItem title={texts.account} hint={account}>
        <SettingsBadge tone={status?.signedIn ? "success" : "neutral"}>{accountBadge}</SettingsBadge>
      </SettingsItem>
      <SettingsItem title={texts.status} hint={String(status?.pairedPhones ?? 0)} />
      <SettingsItem title={texts.relay} hint={texts[relayBody]}>
        <SettingsBadge tone={relayTone}>{texts[relayTitle]}</SettingsBadge>
      </SettingsItem>
    </>
  );
}

function Action({ state, store, texts }: { readonly state: MobileState; readonly store: MobileStore; readonly texts: MobileTexts }) {
  const status = state.status;
  if (status === null) return null;
  if (!status.signedIn && store.offers.signIn) {
    const active = state.signIn !== null && state.now < state.signIn.expiresAt && !state.signInStatus?.signedIn && (state.signInStatus?.state ?? "pending") === "pending";
    const label = state.creating ? texts.authorizationCreating : active ? texts.authorizationPending : state.signIn ? texts.authorizationRetry : texts.authorizationCreate;
    return (
      <button type="button" className="ui-button" disabled={state.creating || active} onClick={() => void store.createSignIn()}>
        {label}
      </button>
    );
  }
  if (status.signedIn && store.offers.pairing) {
    return (
      <button type="button" className="ui-button" disabled={state.creating} onClick={() => void store.createPairing()}>
        {state.creating ? texts.creating : texts.create}
      </button>
    );
  }
  if (status.signedIn) return <SettingsNotice tone="warning" title={texts.unsupported} />;
  return (
    <SettingsNotice
      tone="warning"
      title={texts.accountMissing}
      body={`${texts.accountMissingBody} ${texts.accountSetup}`}
      actions={
        <>
          <code className="settings-code">tavo mobile login</code>
          <button type="button" className="ui-button" onClick={() => void store.refreshStatus(true)}>
            {texts.refresh}
          </button>
        </>
      }
    />
  );
}

function MobileContent({ state, store, texts }: { readonly state: MobileState; readonly store: MobileStore; readonly texts: MobileTexts }) {
  if (state.supported === false) return <SettingsNotice tone="warning" title={texts.unsupported} />;
  const signedIn = state.status?.signedIn === true;
  const badge = signedIn ? <SettingsBadge tone={state.status?.accountActive ? "success" : "neutral"}>{state.status?.displayName ?? texts.accountReady}</SettingsBadge> : undefined;
  return (
    <>
      <SettingsCard title={texts.title} description={signedIn ? texts.description : texts.authorizationDescription} aside={badge}>
        <StatusRows state={state} store={store} texts={texts} />
        <Action state={state} store={store} texts={texts} />
        {state.error ? <SettingsNotice tone="error" title={mobileErrorText(state.error, texts)} /> : null}
        {/* The approval stays in view once the status says signed in too. */}
        {state.signIn && (!signedIn || state.signInStatus?.signedIn) ? <SignInPanel state={state} store={store} texts={texts} /> : null}
        {signedIn && state.pairing ? <PairingPanel state={state} store={store} texts={texts} /> : null}
      </SettingsCard>
      {signedIn ? <PublicationsCard state={state} store={store} texts={texts} /> : null}
      <SettingsNotice title={texts.safety} body={texts.safetyBody} />
    </>
  );
}

export function MobilePairingPage({ client, locale }: { readonly client: MobileClient | null; readonly locale: WindowLocale }) {
  const { t } = useT();
  const store = useMemo(() => new MobileStore(client), [client]);
  useEffect(() => {
    store.open();
    return () => store.close();
  }, [store]);
  const state = useStore(store);
  const texts = localTexts(MOBILE_TEXTS, locale);
  return (
    <SettingsPage headingId="settings-mobile-title" eyebrow={t("settingsSystem")} title={t(SECTION_LABEL_KEYS.mobile)} description={t("mobileSettingsDescription")}>
      <MobileContent state={state} store={store} texts={texts} />
    </SettingsPage>
  );
}
