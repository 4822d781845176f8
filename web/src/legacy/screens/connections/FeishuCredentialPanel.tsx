// The Feishu app credential, written privately into the engine's state: a
// credential from the launch environment or a running process is never
// overwritten from here.

import { useState } from "react";
import { ModalDialog } from "../../../ui/dialog/ModalDialog";
import type { GatewayStatus } from "../../model/connections/gateways";
import type { GatewayState, GatewayStore } from "../../model/connections/GatewayStore";
import { SettingsBadge, SettingsCard, SettingsItem, SettingsNotice } from "../settings/SettingsLayout";
import type { GatewayTexts } from "./GatewaySettings";

const SOURCE_BADGES = {
  stored: { key: "feishuStored", tone: "success" },
  environment: { key: "feishuEnvironment", tone: "warning" },
  "process-only": { key: "feishuProcessOnly", tone: "warning" },
} as const;

interface Props {
  readonly gateway: GatewayStatus;
  readonly state: GatewayState;
  readonly store: GatewayStore;
  readonly texts: GatewayTexts;
}

function RemoveConfirmation({ texts, onConfirm, onClose }: { readonly texts: GatewayTexts; readonly onConfirm: () => void; readonly onClose: () => void }) {
  return (
    <ModalDialog title={texts.feishuRemove} onClose={onClose}>
      <p>{texts.feishuRemoveConfirm}</p>
      <div className="settings-notice-actions">
        <button type="button" className="ui-button" onClick={onClose}>
          {texts.cancel}
        </button>
        <button type="button" className="ui-button" onClick={onConfirm}>
          {texts.feishuRemove}
        </button>
      </div>
    </ModalDialog>
  );
}

export function FeishuCredentialPanel({ gateway, state, store, texts }: Props) {
  const [confirming, setConfirming] = useState(false);
  const source = gateway.credentialSource as keyof typeof SOURCE_BADGES | undefined;
  const badge = source ? SOURCE_BADGES[source] : undefined;
  const foreign = source === "environment" || source === "process-only";
  const stored = source === "stored";
  const notice = state.credentialNotice;
  return (
    <SettingsCard title={texts.feishuCredentialTitle} description={texts.feishuCredentialEyebrow} aside={badge ? <SettingsBadge tone={badge.tone}>{texts[badge.key]}</SettingsBadge> : undefined}>
      {foreign ? (
        <p className="settings-description">{texts.feishuEnvironmentHint}</p>
      ) : (
        <form
          className="connections-form"
          onSubmit={(event) => {
            event.preventDefault();
            void store.saveCredential();
          }}
        >
          <SettingsItem title={texts.feishuAppId} controlId="feishu-app-id">
            <input id="feishu-app-id" type="password" placeholder="cli_••••••••" maxLength={127} autoComplete="off" spellCheck={false} value={state.appId} onChange={(event) => store.editCredential({ appId: event.target.value })} />
          </SettingsItem>
          <SettingsItem title={texts.feishuAppSecret} controlId="feishu-app-secret">
            <input id="feishu-app-secret" type="password" minLength={8} maxLength={512} autoComplete="off" spellCheck={false} value={state.appSecret} onChange={(event) => store.editCredential({ appSecret: event.target.value })} />
          </SettingsItem>
          <SettingsItem title={texts.feishuRegion} controlId="feishu-region">
            <select id="feishu-region" value={state.domain} onChange={(event) => store.editCredential({ domain: event.target.value === "lark" ? "lark" : "feishu" })}>
              <option value="feishu">{texts.feishuChina}</option>
              <option value="lark">{texts.feishuGlobal}</option>
            </select>
          </SettingsItem>
          <p className="settings-description">{texts.feishuSafety}</p>
          <div className="settings-notice-actions">
            {stored && store.offers.removeCredential ? (
              <button type="button" className="ui-button" disabled={state.credentialBusy} onClick={() => setConfirming(true)}>
                {texts.feishuRemove}
              </button>
            ) : null}
            <button type="submit" className="ui-button" disabled={!store.canSave()}>
              {state.credentialBusy ? texts.refreshing : stored ? texts.feishuReplace : texts.feishuSave}
            </button>
          </div>
        </form>
      )}
      {notice ? <SettingsNotice tone={notice.tone} title={texts[notice.key as keyof GatewayTexts]} /> : null}
      {confirming ? (
        <RemoveConfirmation
          texts={texts}
          onClose={() => setConfirming(false)}
          onConfirm={() => {
            setConfirming(false);
            void store.removeCredential();
          }}
        />
      ) : null}
    </SettingsCard>
  );
}
