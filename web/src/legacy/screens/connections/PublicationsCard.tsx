// "Sessions available on phone": which local sessions a paired phone sees,
// and each published one's abilities, switched one by one.

import { abilityAllowed, abilityOn, type Ability } from "../../model/connections/publications";
import type { MobileState, MobileStore } from "../../model/connections/MobileStore";
import { SettingsBadge, SettingsCard, SettingsNotice } from "../settings/SettingsLayout";
import { mobileErrorText, type MobileTexts } from "./MobilePairingPage";

const ABILITIES: ReadonlyArray<readonly [Ability, keyof MobileTexts]> = [
  ["send", "accessSend"],
  ["approve", "accessApprove"],
  ["terminalView", "accessTerminalView"],
  ["terminalControl", "accessTerminalControl"],
];

export function PublicationsCard({ state, store, texts }: { readonly state: MobileState; readonly store: MobileStore; readonly texts: MobileTexts }) {
  const count = state.published?.size ?? 0;
  const busy = state.changingSession !== null;
  return (
    <SettingsCard title={texts.publications} description={texts.publicationsBody} aside={<SettingsBadge tone={count > 0 ? "success" : "neutral"}>{texts.publicationCount.replace("{{count}}", String(count))}</SettingsBadge>}>
      {!store.offers.publications ? <SettingsNotice tone="warning" title={texts.publicationsUnsupported} /> : null}
      <p className="settings-description">{texts.capabilitiesHint}</p>
      <p className="settings-description">{texts.relayHint}</p>
      <button type="button" className="ui-button" disabled={state.published === null || busy} onClick={() => void store.loadPublications()}>
        {texts.publicationsRefresh}
      </button>
      {state.publicationsError ? <SettingsNotice tone="error" title={mobileErrorText(state.publicationsError, texts)} /> : null}
      {store.offers.publications && state.published === null && !state.publicationsError ? <p className="settings-empty" role="status">{texts.publicationsLoading}</p> : null}
      {state.published !== null && state.sessions.length === 0 ? <p className="settings-empty">{texts.publicationsEmpty}</p> : null}
      <ul className="connections-list">
        {state.sessions.map((session) => {
          const capabilities = state.published?.get(session.id);
          const source = state.sources.get(session.sourceId);
          return (
            <li key={session.id} className="settings-item" data-session={session.id}>
              <div className="settings-item-text">
                <strong>{session.title}</strong>
                <p className="settings-description">{`${session.sourceId.toUpperCase()} · ${session.workspaceName}`}</p>
                {capabilities ? (
                  <div className="connections-capabilities">
                    <label>
                      <input type="checkbox" checked disabled /> {texts.accessRead}
                    </label>
                    {ABILITIES.map(([ability, key]) => (
                      <label key={ability}>
                        <input type="checkbox" checked={abilityOn(capabilities, ability)} disabled={busy || !abilityAllowed(source, ability)} onChange={(event) => void store.setAbility(session, ability, event.target.checked)} /> {texts[key]}
                      </label>
                    ))}
                  </div>
                ) : null}
              </div>
              <div className="settings-item-control settings-tags">
                <SettingsBadge tone={capabilities ? "success" : "neutral"}>{capabilities ? texts.published : texts.privateSession}</SettingsBadge>
                <button type="button" className="ui-button" disabled={busy} onClick={() => void (capabilities ? store.unpublish(session.id) : store.publish(session.id))}>
                  {state.changingSession === session.id ? texts.publicationsLoading : capabilities ? texts.unpublish : texts.publish}
                </button>
              </div>
            </li>
          );
        })}
      </ul>
    </SettingsCard>
  );
}
