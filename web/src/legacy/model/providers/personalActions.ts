// The personal connections: adding one in three steps, testing, using and
// removing saved ones, and their automatic fallback order.

import { addFormProvider, connectionDraftFor, connectionPayload, type ConnectionDraft } from "./drafts";
import { movedFallback, type FallbackMove } from "./fallbackOrder";
import type { ProviderPageStore } from "./ProviderSettingsModel";
import { readProviderSettings, readTestResult } from "./providerRecords";
import { freshPersonalId, isSubscriptionPlan, redactSecret, routeKey, slugOf, switchLocked } from "./routeRules";
import { activeSelection } from "./selection";

const enterpriseIds = (store: ProviderPageStore) => (store.state.organizations?.connections ?? []).map((connection) => connection.id);
const draftKey = (draft: ConnectionDraft) => routeKey(draft.provider, draft.baseURL, draft.model);
const unverified = { liveModels: [], liveEntries: [], verifiedRoutes: new Set<string>() };

export function selectConnection(store: ProviderPageStore, id: string): void {
  store.begin({ selection: { kind: "connection", id }, apiKey: "", ...unverified });
}

export function openAddForm(store: ProviderPageStore, provider?: string): void {
  const entry = addFormProvider(store.state.settings, provider);
  if (!entry) return;
  store.patch({
    connectionDraft: connectionDraftFor(entry, store.state.settings, enterpriseIds(store)),
    idEdited: false,
    selection: { kind: "add-personal", id: "" },
    apiKey: "",
    liveModels: [],
    verifiedRoutes: new Set(),
    liveEntries: entry.knownModelEntries,
  });
}

export function chooseAddProvider(store: ProviderPageStore, provider: string): void {
  openAddForm(store, provider);
}

export function setConnectionLabel(store: ProviderPageStore, label: string): void {
  const { connectionDraft: draft, idEdited, settings } = store.state;
  const seed = slugOf(label) ? label : draft.provider;
  const id = idEdited ? draft.id : freshPersonalId(seed, settings, enterpriseIds(store));
  store.patch({ connectionDraft: { ...draft, label, id } });
}

export function setConnectionId(store: ProviderPageStore, id: string): void {
  store.patch({ connectionDraft: { ...store.state.connectionDraft, id }, idEdited: true });
}

export function setConnectionModel(store: ProviderPageStore, model: string): void {
  const { connectionDraft: draft, liveEntries } = store.state;
  const levels = liveEntries.find((entry) => entry.id === model.trim())?.effortLevels ?? [];
  store.patch({ connectionDraft: { ...draft, model, reasoningEffort: levels.includes(draft.reasoningEffort) ? draft.reasoningEffort : "" } });
}

export function setConnectionField(store: ProviderPageStore, change: Partial<Pick<ConnectionDraft, "baseURL" | "reasoningEffort">>): void {
  const clears = change.baseURL !== undefined ? unverified : {};
  store.patch({ connectionDraft: { ...store.state.connectionDraft, ...change }, ...clears });
}

export function setApiKey(store: ProviderPageStore, apiKey: string): void {
  store.patch({ apiKey, ...unverified });
}

export async function verifyNew(store: ProviderPageStore): Promise<void> {
  const { connectionDraft: draft, apiKey } = store.state;
  const key = draftKey(draft);
  const verified = new Set(store.state.verifiedRoutes);
  verified.delete(key);
  store.begin({ personalBusy: "test-new", verifiedRoutes: verified });
  const host = store.host();
  try {
    const result = readTestResult(await host.client!.testProviderSettings(connectionPayload(draft, apiKey, false), host.cwd));
    if (result.models.length > 0 && isSubscriptionPlan(draft.provider) && !result.models.includes(draft.model.trim())) {
      store.patch({ liveModels: result.models, liveEntries: result.entries, error: { key: "modelNotAuthorized" } });
    } else if (result.ok) {
      store.patch({ liveModels: result.models, liveEntries: result.entries, verifiedRoutes: new Set([...verified, key]), success: { key: "connected" } });
    } else {
      store.patch({ liveModels: [], liveEntries: [], error: result.error ? { text: redactSecret(result.error, apiKey.trim()) } : { key: "connectionFailed" } });
    }
  } catch (error) {
    store.fail(error, apiKey.trim());
  } finally {
    store.patch({ personalBusy: "" });
  }
}

export async function createConnection(store: ProviderPageStore, wantsActivate: boolean): Promise<void> {
  const { connectionDraft: draft, apiKey, settings } = store.state;
  if (!settings) return;
  const activate = wantsActivate && !switchLocked(settings);
  const secret = apiKey.trim();
  store.begin({ apiKey: "", personalBusy: "create" });
  const host = store.host();
  try {
    const answer = await host.runRouteMutation(() => host.client!.createProviderConnection(connectionPayload(draft, secret, activate), host.cwd));
    const record = readProviderSettings(answer);
    store.takeRecord(record);
    store.patch({ selection: { kind: "connection", id: draft.id.trim() }, connectionDraft: { ...draft, id: "", label: "" }, ...unverified });
    host.onSaved(record);
    if (activate) store.markActiveProfile(draft.id.trim());
    store.patch({ success: { key: activate ? "connectionAddedAndUsed" : "connectionAdded" } });
  } catch (error) {
    store.fail(error, secret);
  } finally {
    store.patch({ personalBusy: "" });
  }
}

export function cancelAdd(store: ProviderPageStore): void {
  const { settings, organizations } = store.state;
  if (!settings) return;
  store.patch({ connectionDraft: { ...store.state.connectionDraft, id: "", label: "" }, apiKey: "", selection: activeSelection(settings, organizations), ...unverified });
}

export async function testSaved(store: ProviderPageStore, id: string): Promise<void> {
  store.begin({ personalBusy: `test:${id}` });
  const host = store.host();
  try {
    const result = readTestResult(await host.client!.testProviderConnection(id, host.cwd));
    if (result.ok) store.patch({ liveModels: result.models, liveEntries: result.entries, success: { key: "connected" } });
    else store.patch({ liveModels: [], liveEntries: [], error: { key: "savedVerificationFailed", vars: { error: result.error } } });
  } catch (error) {
    store.fail(error);
  } finally {
    store.patch({ personalBusy: "" });
  }
}

export async function switchToConnection(store: ProviderPageStore, id: string): Promise<void> {
  const { settings } = store.state;
  if (!settings || switchLocked(settings) || store.busy) return;
  store.begin({ personalBusy: `use:${id}` });
  const host = store.host();
  try {
    const record = readProviderSettings(await host.runRouteMutation(() => host.client!.useProviderConnection(id, host.cwd)));
    store.takeRecord(record);
    store.patch({ selection: { kind: "connection", id } });
    store.markActiveProfile(id);
    host.onSaved(record);
    store.patch({ success: { key: "personalSwitched" } });
  } catch (error) {
    store.fail(error);
  } finally {
    store.patch({ personalBusy: "" });
  }
}

export function askRemoval(store: ProviderPageStore, id: string): void {
  store.patch({ removalCandidate: id });
}

export function cancelRemoval(store: ProviderPageStore): void {
  if (!store.state.personalBusy.startsWith("remove:")) store.patch({ removalCandidate: null });
}

export async function confirmRemoval(store: ProviderPageStore): Promise<void> {
  const id = store.state.removalCandidate;
  const connection = store.state.settings?.connections?.find((entry) => entry.id === id);
  if (!id || !connection?.removable || store.busy) return;
  store.begin({ personalBusy: `remove:${id}` });
  const host = store.host();
  try {
    const record = readProviderSettings(await host.runRouteMutation(() => host.client!.removeProviderConnection(id, host.cwd)));
    store.takeRecord(record);
    store.patch({ selection: activeSelection(record, store.state.organizations), liveModels: [], liveEntries: [] });
    host.onSaved(record);
    store.patch({ success: { key: "personalRemoved" } });
  } catch (error) {
    store.fail(error);
  } finally {
    store.patch({ personalBusy: "", removalCandidate: null });
  }
}

export async function moveFallback(store: ProviderPageStore, id: string, move: FallbackMove): Promise<void> {
  const settings = store.state.settings;
  if (!settings?.fallbackConnectionIdsEditable || store.state.personalBusy) return;
  const order = movedFallback(settings.fallbackConnectionIds, id, move);
  if (!order) return;
  store.begin({ personalBusy: "fallback" });
  const host = store.host();
  try {
    const record = readProviderSettings(await host.client!.saveProviderFailover(order, host.cwd));
    store.takeRecord(record);
    host.onSaved(record);
    store.patch({ success: { key: "automaticFallbackSaved" } });
  } catch (error) {
    store.fail(error);
  } finally {
    store.patch({ personalBusy: "" });
  }
}
