// Enterprise connections: switching, checking, removing and enrolling with
// a one-time code that is sent only to a secure control address.

import { EMPTY_ENROLL } from "./drafts";
import { switchable } from "./enterpriseRules";
import { reloadProviders } from "./loading";
import type { ProviderPageStore } from "./ProviderSettingsModel";
import { readOrganizationList } from "./providerRecords";
import { enrollmentAddressAllowed, freshEnterpriseId, hostSlug, isValidConnectionId, slugOf } from "./routeRules";
import { activeSelection } from "./selection";

const ids = (store: ProviderPageStore) => (store.state.organizations?.connections ?? []).map((connection) => connection.id);

/** A click on an enterprise connection: shown at once, and switched to when it may be. */
export async function clickEnterprise(store: ProviderPageStore, id: string): Promise<void> {
  if (store.state.organizationBusy) return;
  store.begin({ selection: { kind: "organization", id }, apiKey: "", enrollCode: "" });
  const connection = store.state.organizations?.connections.find((entry) => entry.id === id);
  if (connection && !connection.active && switchable(store.state.organizations, connection)) await switchToEnterprise(store, id);
}

export async function switchToEnterprise(store: ProviderPageStore, id: string): Promise<void> {
  if (store.state.organizationBusy || store.state.organizations?.switchLocked) return;
  store.begin({ organizationBusy: `use:${id}` });
  const host = store.host();
  try {
    const list = readOrganizationList(await host.runRouteMutation(() => host.client!.useOrganizationConnection(id, host.cwd)));
    store.patch({ organizations: list });
    await reloadProviders(store);
    store.patch({ selection: { kind: "organization", id }, success: { key: "switched" } });
  } catch (error) {
    store.fail(error);
  } finally {
    store.patch({ organizationBusy: "" });
  }
}

export async function checkEnterprise(store: ProviderPageStore, id: string): Promise<void> {
  store.begin({ organizationBusy: `check:${id}` });
  const host = store.host();
  try {
    const answer = (await host.client!.checkOrganizationConnection(id, host.cwd)) as { ok?: unknown } | null;
    store.patch({ checkResults: { ...store.state.checkResults, [id]: answer?.ok === true } });
  } catch (error) {
    store.fail(error);
  } finally {
    store.patch({ organizationBusy: "" });
  }
}

export async function removeEnterprise(store: ProviderPageStore, id: string, confirmed: boolean): Promise<void> {
  if (!confirmed || store.state.organizationBusy) return;
  store.begin({ organizationBusy: `remove:${id}` });
  const host = store.host();
  try {
    const list = readOrganizationList(await host.runRouteMutation(() => host.client!.removeOrganizationConnection(id, host.cwd)));
    const checkResults = { ...store.state.checkResults };
    delete checkResults[id];
    store.patch({ organizations: list, checkResults });
    await reloadProviders(store);
    const settings = store.state.settings;
    if (settings) store.patch({ selection: activeSelection(settings, list) });
    store.patch({ success: { key: "removed" } });
  } catch (error) {
    store.fail(error);
  } finally {
    store.patch({ organizationBusy: "" });
  }
}

/** The enrolment form, empty or for re-enrolling a known connection. */
export function openEnrollment(store: ProviderPageStore, reenrollId?: string): void {
  const known = store.state.organizations?.connections.find((connection) => connection.id === reenrollId);
  store.begin({
    selection: { kind: "enroll", id: known?.id ?? "" },
    enrollForm: known ? { id: known.id, label: known.label, gatewayUrl: known.gatewayUrl } : EMPTY_ENROLL,
    enrollIdEdited: !!known,
    enrollCode: "",
    apiKey: "",
  });
}

export function setEnrollLabel(store: ProviderPageStore, label: string): void {
  const { enrollForm: form, enrollIdEdited, selection } = store.state;
  const seed = label.trim() ? label : hostSlug(form.gatewayUrl);
  const id = enrollIdEdited ? form.id : freshEnterpriseId(seed, ids(store), selection?.id || null);
  store.patch({ enrollForm: { ...form, label, id } });
}

export function setEnrollAddress(store: ProviderPageStore, gatewayUrl: string): void {
  const { enrollForm: form, enrollIdEdited, selection } = store.state;
  const regenerate = !enrollIdEdited && slugOf(form.label) === "";
  const id = regenerate ? freshEnterpriseId(hostSlug(gatewayUrl), ids(store), selection?.id || null) : form.id;
  store.patch({ enrollForm: { ...form, gatewayUrl, id } });
}

export function setEnrollId(store: ProviderPageStore, id: string): void {
  store.patch({ enrollForm: { ...store.state.enrollForm, id }, enrollIdEdited: true });
}

export function enrollFormValid(store: ProviderPageStore): boolean {
  const { enrollForm: form, enrollCode } = store.state;
  return isValidConnectionId(form.id) && [form.label, form.gatewayUrl, enrollCode].every((value) => value.trim() !== "");
}

export function cancelEnrollment(store: ProviderPageStore): void {
  const { settings, organizations } = store.state;
  store.patch({ enrollCode: "", enrollForm: EMPTY_ENROLL, ...(settings ? { selection: activeSelection(settings, organizations) } : {}) });
}

export async function enroll(store: ProviderPageStore, addAndSwitch: boolean): Promise<void> {
  const { enrollForm: form, enrollCode, organizations, selection } = store.state;
  const code = enrollCode.trim();
  const reenrolling = organizations?.connections.find((connection) => connection.id === selection?.id) ?? null;
  store.begin({ enrollCode: "" });
  // The code goes only to a secure address, or to this computer.
  if (!enrollmentAddressAllowed(form.gatewayUrl)) {
    store.patch({ error: { key: "organizationUrlHint" } });
    return;
  }
  const locked = organizations?.switchLocked ?? false;
  const activate = !locked && (reenrolling ? reenrolling.active : addAndSwitch);
  const known = !!organizations?.connections.some((connection) => connection.id === form.id.trim());
  store.patch({ organizationBusy: "enroll" });
  const host = store.host();
  try {
    const payload = { id: form.id.trim(), label: form.label.trim(), gatewayUrl: form.gatewayUrl.trim(), code, activate };
    const list = readOrganizationList(await host.runRouteMutation(() => host.client!.enrollOrganizationConnection(payload, host.cwd)));
    store.patch({ organizations: list });
    await reloadProviders(store);
    const key = activate ? (known ? "reenrolled" : "enrolled") : known ? "reenrolledInactive" : locked ? "enrolledLocked" : "enrolledOnly";
    store.patch({ enrollForm: EMPTY_ENROLL, selection: { kind: "organization", id: payload.id }, success: { key } });
    if (activate) host.onOrganizationActivated(payload.id);
  } catch (error) {
    store.fail(error, code);
  } finally {
    store.patch({ organizationBusy: "" });
  }
}
