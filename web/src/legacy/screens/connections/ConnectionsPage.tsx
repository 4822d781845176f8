// The settings dialog's "connections" section: the company mailbox first,
// then the chat bots.

import { useT } from "../../../i18n/TranslationContext";
import type { EngineClient } from "../../engine";
import type { SpaceRecord } from "../../model/window/engineRecords";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { SECTION_LABEL_KEYS } from "../../model/window/settingsSections";
import { SettingsPage } from "../settings/SettingsLayout";
import { useSettingsTexts } from "../settings/settingsTexts";
import { GatewaySettings } from "./GatewaySettings";
import { MailboxSettings } from "./MailboxSettings";
import "./connections.css";

export interface ConnectionsPageProps {
  readonly client: EngineClient | null;
  readonly space: SpaceRecord | null;
  readonly locale: WindowLocale;
}

export function ConnectionsPage({ client, space, locale }: ConnectionsPageProps) {
  const { t } = useT();
  const texts = useSettingsTexts();
  return (
    <SettingsPage headingId="settings-connections-title" eyebrow={t("settingsGroupGeneral")} title={t(SECTION_LABEL_KEYS.connections)} description={texts.connectionsDescription}>
      <MailboxSettings key={`${space?.id ?? ""}`} client={client} space={space} locale={locale} />
      <GatewaySettings client={client} locale={locale} />
    </SettingsPage>
  );
}
