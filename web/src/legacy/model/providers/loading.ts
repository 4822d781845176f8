// Loading the page: the provider record and the enterprise list together,
// then the selection. A later load or the page's end drops older answers.

import { connectionDraftFor, presetFor } from "./drafts";
import { messageOf, type ProviderPageStore } from "./ProviderSettingsModel";
import { readOrganizationList, readProviderSettings } from "./providerRecords";
import { selectablePresets } from "./routeRules";
import { selectAfterLoad, type FocusConnection } from "./selection";

export async function loadPage(store: ProviderPageStore, focus: FocusConnection | null): Promise<void> {
  const host = store.host();
  const client = host.client;
  if (!client) return;
  const generation = ++store.generation;
  store.patch({ phase: "loading", apiKey: "", enrollCode: "", visionKey: "", success: null, error: null });
  const [providers, organizations] = await Promise.allSettled([client.listProviderSettings(host.cwd), client.listOrganizationConnections(host.cwd)]);
  if (generation !== store.generation) return;
  if (providers.status === "rejected") {
    store.patch({ phase: "idle", error: { text: messageOf(providers.reason) } });
    return;
  }
  if (providers.value === null) {
    store.patch({ phase: "idle", providersUnsupported: true });
    return;
  }
  const record = readProviderSettings(providers.value);
  store.takeRecord(record);
  const first = selectablePresets(record)[0];
  store.patch({
    providersUnsupported: false,
    connectionDraft: first ? { ...connectionDraftFor(first, record, []), id: "", label: first.label } : store.state.connectionDraft,
    liveModels: [],
    liveEntries: [],
    verifiedRoutes: new Set(),
  });
  const failed = organizations.status === "rejected";
  const list = organizations.status === "fulfilled" && organizations.value !== null ? readOrganizationList(organizations.value) : null;
  store.patch({
    organizations: list,
    organizationsUnsupported: organizations.status === "fulfilled" && organizations.value === null,
    error: failed ? { text: messageOf(organizations.reason) } : null,
  });
  const previous = store.state.selection;
  const keep = previous && (previous.kind === "connection" || previous.kind === "organization") ? previous : null;
  const loaded = selectAfterLoad({ record, organizations: list, organizationsFailed: failed, focus, handled: store.handledFocus, previous: keep });
  store.handledFocus = loaded.handled;
  // A retired current provider opens the form of the preset that replaces it.
  const preset = loaded.selection.kind === "provider" ? record.providers.find((entry) => entry.id === loaded.selection.id) : undefined;
  if (preset && preset.id !== record.current.provider) store.patch({ presetDraft: presetFor(preset, record.current), liveEntries: preset.knownModelEntries });
  store.patch({ selection: loaded.selection, ...(loaded.error ? { error: { key: loaded.error } } : {}), phase: "idle" });
}

/** Providers read again after an enterprise change; the answer also goes to the window. */
export async function reloadProviders(store: ProviderPageStore): Promise<void> {
  const host = store.host();
  const answer = await host.client?.listProviderSettings(host.cwd);
  if (!answer) return;
  const record = readProviderSettings(answer);
  store.takeRecord(record);
  host.onSaved(record);
}
