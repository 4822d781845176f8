// What the runtime menu shows for the selected conversation: the pill, the
// permission and thinking choices, the models it may switch to and the
// saved connections it may be copied onto.

import { authorizedModels } from "./copyRules";
import { capabilitiesOf, type ModelCatalogue } from "./modelCatalogue";
import {
  imageCapabilityLabel,
  newChatDefault,
  organizationSpace,
  pillLabel,
  routeLabel,
  routeProfileId,
  stagedHint,
  type OrganizationRoute,
  type ProviderConnection,
  type RouteContext,
} from "./routeLabels";
import type { StagedChoice } from "./runtimeChoice";
import { effortLabel, runtimeText, type Locale, type RuntimeTextKey } from "./runtimeTexts";

export interface RuntimeMenuInput {
  readonly locale: Locale;
  readonly connectionMode: boolean;
  readonly search: string;
  readonly sessionModel: string;
  readonly sessionApproval: string;
  readonly defaultApproval: string;
  readonly sessionSource: string;
  readonly readOnly: boolean;
  readonly busy: boolean;
  readonly staged: StagedChoice | null;
  readonly catalogue: ModelCatalogue | null;
  readonly effortInForce: string;
  readonly hasNativeImages: boolean;
  readonly supportsApproval: boolean;
  readonly route: RouteContext;
  // The conversation's company Space lets members use their own keys.
  readonly companyAllowsPersonal: boolean;
  readonly forking: boolean;
}

export interface Choice {
  readonly value: string;
  readonly label: string;
}

export interface ModelRow {
  readonly id: string;
  readonly provider: string;
  readonly image: string;
  readonly mark: string;
  readonly disabled: boolean;
}

export interface PersonalGroup {
  readonly connection: ProviderConnection;
  readonly heading: string;
  readonly sub: string;
  readonly model: string;
  readonly detail: string;
  readonly action: string;
  readonly disabled: boolean;
}

export interface OrganizationGroup {
  readonly connection: OrganizationRoute;
  readonly heading: string;
  readonly sub: string;
  readonly models: readonly string[];
  readonly detail: string;
  readonly action: string;
  readonly disabled: boolean;
}

export interface RuntimeMenuView {
  readonly pill: { readonly label: string; readonly ariaLabel: string; readonly title: string; readonly marks: readonly string[] };
  readonly hint: string | null;
  readonly head: string;
  readonly scope: string;
  readonly permissionsLabel: string;
  readonly thinkingLabel: string;
  readonly permissions: { readonly value: string; readonly disabled: boolean; readonly options: readonly Choice[] } | null;
  readonly thinking: { readonly value: string; readonly options: readonly Choice[] } | null;
  readonly status: string | null;
  readonly routeNotice: string | null;
  readonly companyNote: string | null;
  readonly searchPlaceholder: string;
  readonly models: readonly ModelRow[];
  readonly personal: readonly PersonalGroup[];
  readonly organizations: readonly OrganizationGroup[];
  readonly empty: string | null;
  readonly manage: string;
}

const USABLE_ACCESS = new Set(["valid", "permanent", "expiring", "legacy"]);
const APPROVALS: readonly [string, RuntimeTextKey][] = [
  ["suggest", "approvalSuggest"],
  ["auto-edit", "approvalAutoEdit"],
  ["full-auto", "approvalFullAuto"],
];

const matches = (search: string, ...fields: readonly string[]) => {
  const needle = search.trim().toLowerCase();
  return needle === "" || fields.some((field) => field.toLowerCase().includes(needle));
};

function modelRows(input: RuntimeMenuInput): ModelRow[] {
  const { locale, catalogue, staged } = input;
  const available = new Set(catalogue?.entries.map((entry) => entry.id) ?? []);
  const ids: string[] = [];
  const take = (id: string | undefined) => id && !ids.includes(id) && ids.push(id);
  if (available.has(input.sessionModel)) take(input.sessionModel);
  take(staged?.model);
  for (const entry of catalogue?.entries ?? []) take(entry.id);
  return ids
    .map((id) => {
      const entry = catalogue?.entries.find((each) => each.id === id);
      return { id, provider: entry?.providerId ?? "" };
    })
    .filter((row) => matches(input.search, row.id, row.provider))
    .map(({ id, provider }) => {
      const capabilities = capabilitiesOf(catalogue, id);
      const mark = staged?.model === id ? runtimeText(locale, "next") : id === input.sessionModel ? (staged ? runtimeText(locale, "current") : "✓") : "";
      return {
        id,
        provider: provider || runtimeText(locale, "currentProvider"),
        image: imageCapabilityLabel(locale, capabilities),
        mark,
        disabled: input.hasNativeImages && capabilities?.image.mode !== "native",
      };
    });
}

function personalGroups(input: RuntimeMenuInput): PersonalGroup[] {
  const { locale, route } = input;
  const inPersonalSpace = route.sessionSpaceId === "personal";
  if (!inPersonalSpace && !input.companyAllowsPersonal) return [];
  const current = routeProfileId(route);
  return route.providers
    .filter((entry) => entry.authenticated && (input.readOnly || entry.id !== current))
    .filter((entry) => matches(input.search, entry.label, entry.id, entry.provider, entry.model, entry.baseURL))
    .map((connection) => {
      const blocked = input.hasNativeImages && connection.imageInput !== "supported";
      return {
        connection,
        heading: `${runtimeText(locale, inPersonalSpace ? "groupPersonal" : "groupMine")} · ${connection.label}`,
        sub: connection.active ? runtimeText(locale, "newChatDefault") : connection.provider,
        model: connection.model,
        detail: `${connection.label} · ${runtimeText(locale, inPersonalSpace ? "direct" : "companyPersonalBilling")}`,
        action: runtimeText(locale, blocked ? "imageRequired" : "copyContinue"),
        disabled: input.forking || blocked,
      };
    });
}

function organizationGroups(input: RuntimeMenuInput): OrganizationGroup[] {
  const { locale, route } = input;
  const current = routeProfileId(route);
  return route.organizations
    .filter((entry) => organizationSpace(entry) === route.activeSpaceId && USABLE_ACCESS.has(entry.accessState))
    .filter((entry) => input.readOnly || entry.id !== current)
    .map((connection) => {
      const all = authorizedModels(connection);
      const models = matches(input.search, connection.label, connection.id, connection.gatewayHost) ? all : all.filter((model) => matches(input.search, model));
      return {
        connection,
        heading: `${runtimeText(locale, "groupOrganization")} · ${connection.label}`,
        sub: connection.active ? runtimeText(locale, "newChatDefault") : connection.gatewayHost,
        models,
        detail: `${connection.label} · ${runtimeText(locale, "managed")}`,
        action: runtimeText(locale, "copyContinue"),
        disabled: input.forking,
      };
    })
    .filter((group) => group.models.length > 0);
}

export function runtimeMenuView(input: RuntimeMenuInput): RuntimeMenuView {
  const { locale, staged, busy, connectionMode } = input;
  const pill = pillLabel(locale, input.route);
  const fallback = newChatDefault(input.route);
  const model = staged?.model ?? input.sessionModel;
  const marks = [...(fallback ? [runtimeText(locale, "pinnedHere")] : []), ...(staged ? [runtimeText(locale, "nextTurn")] : [])];
  const showsApproval = !connectionMode && input.supportsApproval && input.sessionSource !== "gateway" && input.sessionSource !== "cron";
  const levels = input.catalogue?.entries.find((entry) => entry.id === model)?.effortLevels ?? [];
  const models = connectionMode || input.readOnly ? [] : modelRows(input);
  const personal = personalGroups(input);
  const organizations = organizationGroups(input);
  const nothing = models.length + personal.length + organizations.length === 0;
  return {
    pill: {
      label: runtimeText(locale, "pill"),
      ariaLabel: runtimeText(locale, "pillLabel"),
      title: `${pill} · ${input.sessionModel}${busy ? runtimeText(locale, "busyTitle") : ""}`,
      marks,
    },
    hint: staged ? stagedHint(locale, staged.model, effortLabel(locale, staged.effort)) : busy ? runtimeText(locale, "runningHint") : null,
    head: runtimeText(locale, connectionMode ? "connectionHead" : "head"),
    scope: runtimeText(locale, connectionMode ? "connectionScope" : "scope"),
    permissionsLabel: runtimeText(locale, "permissions"),
    thinkingLabel: runtimeText(locale, "thinking"),
    permissions: showsApproval
      ? {
          value: input.sessionApproval || input.defaultApproval || "auto-edit",
          disabled: input.readOnly || busy,
          options: APPROVALS.map(([value, key]) => ({ value, label: runtimeText(locale, key) })),
        }
      : null,
    thinking:
      !connectionMode && levels.length > 0
        ? {
            value: staged ? staged.effort : input.effortInForce,
            options: [{ value: "", label: runtimeText(locale, "auto") }, ...levels.map((level) => ({ value: level, label: effortLabel(locale, level) }))],
          }
        : null,
    status: busy ? runtimeText(locale, "busyStatus", { model: input.sessionModel }) : staged ? runtimeText(locale, "stagedStatus", { model: staged.model }) : null,
    routeNotice: fallback
      ? runtimeText(locale, "routeNotice", {
          route: routeLabel(locale, input.route),
          default: fallback.connection.label,
          kind: runtimeText(locale, fallback.kind === "organization" ? "kindManaged" : "kindPersonal"),
        })
      : null,
    companyNote: input.route.sessionSpaceId !== "personal" && !input.companyAllowsPersonal ? runtimeText(locale, "companyOnlyManaged") : null,
    searchPlaceholder: runtimeText(locale, connectionMode ? "searchConnections" : "searchModels"),
    models,
    personal,
    organizations,
    empty: nothing ? runtimeText(locale, connectionMode ? "noConnections" : "noModels") : null,
    manage: runtimeText(locale, "manage"),
  };
}
