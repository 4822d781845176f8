// When a conversation may be copied onto another connection, and the
// paragraphs the person confirms before it is.

import { copyText, type CopyTextKey } from "./copyTexts";
import { organizationSpace, type OrganizationRoute, type ProviderConnection } from "./routeLabels";
import type { Locale } from "./runtimeTexts";

export const CROSS_PROFILE_FORK = "sessions.cross-profile-fork.v1";
export const SPACE_ROUTE = "sessions.space-route.v1";

export interface CopySource {
  readonly spaceId: string;
  readonly features: ReadonlySet<string>;
  readonly busy: boolean;
  readonly hasNativeImages: boolean;
  readonly draftHasContent: boolean;
}

export interface CompanySpacePolicy {
  readonly name: string;
  readonly personalModelConnections: string;
}

export interface PersonalCopySource extends CopySource {
  // The company Space the conversation belongs to; null in the personal Space.
  readonly company: CompanySpacePolicy | null;
  readonly switchLocked: boolean;
  readonly environmentOverride: boolean;
}

// "notice": the transcript says it; "error": the error line does.
export interface CopyRefusal {
  readonly key: CopyTextKey;
  readonly values?: Readonly<Record<string, string>>;
  readonly shownAs: "notice" | "error";
}

const refuse = (key: CopyTextKey, values?: Record<string, string>): CopyRefusal => ({ key, values, shownAs: key === "busy" ? "notice" : "error" });

export function authorizedModels(connection: OrganizationRoute): readonly string[] {
  return connection.availableModels.length > 0 ? connection.availableModels : connection.model ? [connection.model] : [];
}

export function organizationCopyRefusal(connection: OrganizationRoute, model: string, source: CopySource): CopyRefusal | null {
  if (source.spaceId !== organizationSpace(connection)) return refuse("crossSpace");
  if (!source.features.has(CROSS_PROFILE_FORK)) return refuse("updateForFork");
  if (source.busy) return refuse("busy");
  if (!authorizedModels(connection).includes(model)) return refuse("notAuthorized", { label: connection.label, model });
  return null;
}

export function personalCopyRefusal(connection: ProviderConnection, source: PersonalCopySource): CopyRefusal | null {
  const inCompany = source.spaceId !== "personal";
  if (inCompany && source.company?.personalModelConnections !== "allowed") return refuse("personalKeysBlocked");
  if (!source.features.has(CROSS_PROFILE_FORK)) return refuse("updateForFork");
  if (inCompany && !source.features.has(SPACE_ROUTE)) return refuse("updateForSpaceRoute");
  if (source.busy) return refuse("busy");
  if ((!inCompany && source.switchLocked) || source.environmentOverride) return refuse("pinned");
  if (!connection.authenticated) return refuse("unauthenticated", { label: connection.label });
  if (source.hasNativeImages && connection.imageInput !== "supported") return refuse("nativeImages");
  return null;
}

const paragraphs = (locale: Locale, keys: readonly CopyTextKey[], values: Record<string, string>): string =>
  keys.map((key) => copyText(locale, key, values)).join("\n\n");

export function organizationCopyConfirmation(locale: Locale, connection: OrganizationRoute, model: string, draftHasContent: boolean): string {
  return paragraphs(
    locale,
    ["orgAsk", "orgContent", "orgReach", "original", "becomesDefault", draftHasContent ? "draftMoves" : "orgNoDraft"],
    { label: connection.label, model },
  );
}

export function personalCopyConfirmation(locale: Locale, connection: ProviderConnection, source: PersonalCopySource): string {
  const values = { label: connection.label, model: connection.model };
  if (source.spaceId === "personal") {
    return paragraphs(
      locale,
      ["orgAsk", "personalContent", "personalReach", "original", "becomesDefault", source.draftHasContent ? "draftMoves" : "personalNoDraft"],
      values,
    );
  }
  const space = source.company?.name || copyText(locale, "companySpaceFallback");
  return paragraphs(
    locale,
    ["companyAsk", "companyOwned", "companyBilling", "companyRules", source.draftHasContent ? "companyDraft" : "companyNoDraft"],
    { ...values, space },
  );
}
