// Which connection the page shows after loading: a connection another
// screen asked for, else what was shown, else the active route.

import { resolveConnectionTarget } from "../failures/connectionTargets";
import { isLegacyProvider, selectablePresets } from "./routeRules";
import type { OrganizationConnectionList, ProviderSettingsRecord } from "./providerRecords";

export type SelectionKind = "provider" | "connection" | "organization" | "enroll" | "add-personal" | "empty-personal";

export interface Selection {
  readonly kind: SelectionKind;
  readonly id: string;
}

export interface FocusConnection {
  readonly profileId: string;
  readonly request: number;
}

export type FocusError = "focusListIncomplete" | "focusUnavailable";

export interface LoadedSelection {
  readonly selection: Selection;
  // The request now handled (unchanged when it is to be tried again).
  readonly handled: FocusConnection | null;
  readonly error: FocusError | null;
}

/** The active enterprise connection, else the active personal one, else the empty or preset detail. */
export function activeSelection(record: ProviderSettingsRecord, organizations: OrganizationConnectionList | null): Selection {
  const enterprise = organizations?.connections.find((connection) => connection.active || connection.id === record.current.profileId);
  if (enterprise) return { kind: "organization", id: enterprise.id };
  const personal = record.connections?.find((connection) => connection.active) ?? record.connections?.[0];
  if (personal) return { kind: "connection", id: personal.id };
  if (record.connections) return { kind: "empty-personal", id: "" };
  const current = record.providers.find((entry) => entry.id === record.current.provider);
  const legacy = isLegacyProvider(current, record.current.provider);
  return { kind: "provider", id: legacy ? (selectablePresets(record)[0]?.id ?? "") : record.current.provider };
}

export function selectAfterLoad(input: {
  readonly record: ProviderSettingsRecord;
  readonly organizations: OrganizationConnectionList | null;
  readonly organizationsFailed: boolean;
  readonly focus: FocusConnection | null;
  readonly handled: FocusConnection | null;
  readonly previous: Selection | null;
}): LoadedSelection {
  const { record, organizations, organizationsFailed, focus, handled, previous } = input;
  const fresh = !!focus && (focus.profileId !== handled?.profileId || focus.request !== handled?.request);
  const enterprise = (organizations?.connections ?? []).map((connection) => ({ ...connection }));
  const personal = (record.connections ?? []).map((connection) => ({ ...connection }));
  const target = fresh ? resolveConnectionTarget(focus.profileId, enterprise, personal) : null;
  let selection: Selection;
  if (target) selection = { kind: target.kind === "organization" ? "organization" : "connection", id: target.connection.id };
  else if (!fresh && previous && stillThere(previous, record, organizations)) selection = previous;
  else selection = activeSelection(record, organizations);
  if (!fresh) return { selection, handled, error: null };
  const done = !!target || !organizationsFailed;
  return {
    selection,
    handled: done ? focus : handled,
    error: target ? null : organizationsFailed ? "focusListIncomplete" : "focusUnavailable",
  };
}

function stillThere(selection: Selection, record: ProviderSettingsRecord, organizations: OrganizationConnectionList | null): boolean {
  if (selection.kind === "connection") return !!record.connections?.some((connection) => connection.id === selection.id);
  if (selection.kind === "organization") return !!organizations?.connections.some((connection) => connection.id === selection.id);
  return false;
}
