// Which connection a conversation runs on, as the pill and the notices name
// it, and which saved connection a copy would make the default.

import type { ModelAttachmentCapabilities } from "./attachments";
import { fill, runtimeText, type Locale } from "./runtimeTexts";

export interface ProviderConnection {
  readonly id: string;
  readonly label: string;
  readonly active: boolean;
  readonly authenticated: boolean;
  readonly provider: string;
  readonly model: string;
  readonly baseURL: string;
  readonly imageInput: string;
}

export interface OrganizationRoute {
  readonly id: string;
  readonly label: string;
  readonly active: boolean;
  readonly model: string;
  readonly availableModels: readonly string[];
  readonly accessState: string;
  readonly spaceId: string;
  readonly tenantId: string;
  readonly gatewayHost: string;
}

export interface RouteContext {
  readonly catalogueProfileId: string;
  readonly sessionProfileId: string;
  readonly sessionSpaceId: string;
  readonly activeSpaceId: string;
  readonly providers: readonly ProviderConnection[];
  readonly organizations: readonly OrganizationRoute[];
}

export function routeProfileId(context: Pick<RouteContext, "catalogueProfileId" | "sessionProfileId">): string {
  return context.catalogueProfileId || context.sessionProfileId;
}

export function routeLabel(locale: Locale, context: RouteContext): string {
  const id = routeProfileId(context);
  const provider = context.providers.find((entry) => entry.id === id);
  if (provider) return provider.label;
  const organization = context.organizations.find((entry) => entry.id === id);
  if (organization) return organization.label;
  if (id === "personal") return runtimeText(locale, "personalRoute");
  return id || runtimeText(locale, "currentRoute");
}

const isPersonalRoute = (context: RouteContext): boolean => {
  const id = routeProfileId(context);
  return !context.organizations.some((entry) => entry.id === id);
};

export function pillLabel(locale: Locale, context: RouteContext): string {
  if (context.sessionSpaceId !== "personal" && isPersonalRoute(context)) return runtimeText(locale, "companyPersonalBilling");
  return routeLabel(locale, context);
}

/** The Space a company connection belongs to. */
export function organizationSpace(connection: OrganizationRoute): string {
  if (connection.spaceId) return connection.spaceId;
  if (connection.tenantId) return `org:${connection.tenantId}`;
  return `org-profile:${connection.id}`;
}

export type DefaultRoute =
  | { readonly kind: "organization"; readonly connection: OrganizationRoute }
  | { readonly kind: "personal"; readonly connection: ProviderConnection };

/** The connection new conversations use when it is not this conversation's route. */
export function newChatDefault(context: RouteContext): DefaultRoute | null {
  const route = routeProfileId(context);
  const organization = context.organizations.find(
    (entry) => entry.active && entry.id !== route && organizationSpace(entry) === context.activeSpaceId,
  );
  if (organization) return { kind: "organization", connection: organization };
  if (context.activeSpaceId !== "personal") return null;
  const personal = context.providers.find((entry) => entry.active && entry.id !== route);
  return personal ? { kind: "personal", connection: personal } : null;
}

export function imageCapabilityLabel(locale: Locale, capabilities: ModelAttachmentCapabilities | null): string {
  const mode = capabilities?.image.mode;
  if (mode === "native") return runtimeText(locale, "imageNative");
  if (mode === "vision-sidecar") {
    const via = capabilities?.image.viaModel || runtimeText(locale, "imageSidecarDefault");
    return runtimeText(locale, "imageSidecar", { model: via });
  }
  if (!mode || mode === "unknown") return runtimeText(locale, "imageUnknown");
  return runtimeText(locale, "imageNone");
}

/** "Next · <model> · Thinking · <effort>" beside the pill while a choice waits. */
export function stagedHint(locale: Locale, model: string, effortText: string): string {
  return fill("{next} · {model} · {thinking} · {effort}", {
    next: runtimeText(locale, "next"),
    model,
    thinking: runtimeText(locale, "thinking"),
    effort: effortText,
  });
}
