// The names the page shows for providers, connections and the route.

import type { OrganizationConnectionList, PersonalConnection, ProviderSettingsRecord } from "../../model/providers/providerRecords";
import { isLegacyProvider } from "../../model/providers/routeRules";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import type { PageText } from "./texts";
import { providerName } from "./texts/providerNames";

export function providerLabel(record: ProviderSettingsRecord | null, id: string, locale: WindowLocale, fallback?: string): string {
  return providerName(id, locale, record?.providers.find((entry) => entry.id === id)?.label, fallback);
}

/** A connection's provider line: the retired Alibaba sign-in by its own name. */
export function connectionProvider(record: ProviderSettingsRecord, connection: PersonalConnection, locale: WindowLocale, t: PageText): string {
  const entry = record.providers.find((provider) => provider.id === connection.provider);
  return isLegacyProvider(entry, connection.provider) ? t("legacyAlibaba") : providerLabel(record, connection.provider, locale);
}

/** The route's label: the active enterprise, else the active personal connection's provider, else the current provider. */
export function routeLabel(record: ProviderSettingsRecord, organizations: OrganizationConnectionList | null, locale: WindowLocale, t: PageText): string {
  const enterprise = organizations?.connections.find((connection) => connection.active);
  if (enterprise) return enterprise.label;
  const personal = record.connections?.find((connection) => connection.active);
  if (personal) return providerLabel(record, personal.provider, locale, personal.label);
  const entry = record.providers.find((provider) => provider.id === record.current.provider);
  if (isLegacyProvider(entry, record.current.provider)) return t("legacyAlibaba");
  return providerLabel(record, record.current.provider, locale);
}
