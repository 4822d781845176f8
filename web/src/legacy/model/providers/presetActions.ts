// The preset form of engines with one personal profile, and removing a
// project's pin on the route.

import { presetFor, presetPayload, type PresetDraft } from "./drafts";
import type { ProviderPageStore } from "./ProviderSettingsModel";
import { readOrganizationList, readProviderSettings, readTestResult } from "./providerRecords";
import { isSubscriptionPlan, redactSecret, routeKey } from "./routeRules";
import { activeSelection } from "./selection";
import { isObject } from "../../../lib/json";

const LOCAL_PLACEHOLDERS = ["local-model", "qwen3"];

export function selectPreset(store: ProviderPageStore, provider: string): void {
  const { settings } = store.state;
  const entry = settings?.providers.find((candidate) => candidate.id === provider);
  if (!settings || !entry) return;
  store.begin({
    selection: { kind: "provider", id: provider },
    presetDraft: presetFor(entry, settings.current),
    apiKey: "",
    liveModels: [],
    liveEntries: entry.knownModelEntries,
    verifiedRoutes: new Set(),
  });
}

export function setPresetField(store: ProviderPageStore, change: Partial<PresetDraft>): void {
  const clears = change.baseURL !== undefined ? { liveModels: [], liveEntries: [], verifiedRoutes: new Set<string>() } : {};
  store.patch({ presetDraft: { ...store.state.presetDraft, ...change }, ...clears });
}

export function setPresetModel(store: ProviderPageStore, model: string): void {
  const { presetDraft: draft, liveEntries } = store.state;
  const levels = liveEntries.find((entry) => entry.id === model.trim())?.effortLevels ?? [];
  store.patch({ presetDraft: { ...draft, model, reasoningEffort: levels.includes(draft.reasoningEffort) ? draft.reasoningEffort : "" } });
}

export async function testPreset(store: ProviderPageStore): Promise<void> {
  const { presetDraft, apiKey, settings } = store.state;
  if (!settings) return;
  store.begin({ phase: "testing" });
  const host = store.host();
  try {
    const result = readTestResult(await host.client!.testProviderSettings(presetPayload(presetDraft, apiKey, settings.current.profileId), host.cwd));
    let draft = presetDraft;
    const entry = settings.providers.find((candidate) => candidate.id === draft.provider);
    const missing = result.models.length > 0 && !result.models.includes(draft.model.trim());
    if (missing && entry?.location === "local" && LOCAL_PLACEHOLDERS.includes(draft.model.trim())) draft = { ...draft, model: result.models[0]! };
    store.patch({ liveModels: result.models, liveEntries: result.entries, presetDraft: draft });
    if (missing && isSubscriptionPlan(draft.provider)) store.patch({ error: { key: "modelNotAuthorized" } });
    else if (result.ok) {
      store.patch({ verifiedRoutes: new Set([...store.state.verifiedRoutes, routeKey(draft.provider, draft.baseURL, draft.model)]), success: { key: "connected" } });
    } else store.patch({ error: result.error ? { text: redactSecret(result.error, apiKey.trim()) } : { key: "connectionFailed" } });
  } catch (error) {
    store.fail(error, apiKey.trim());
  } finally {
    store.patch({ phase: "idle" });
  }
}

export async function savePreset(store: ProviderPageStore): Promise<void> {
  const { presetDraft, apiKey, settings } = store.state;
  if (!settings) return;
  const secret = apiKey.trim();
  store.begin({ phase: "saving" });
  const host = store.host();
  try {
    const answer = await host.runRouteMutation(() => host.client!.saveProviderSettings(presetPayload(presetDraft, secret, settings.current.profileId), host.cwd));
    const record = readProviderSettings(answer);
    store.takeRecord(record);
    store.patch({ apiKey: "", liveModels: [], liveEntries: [], selection: { kind: "provider", id: record.current.provider }, success: { key: "nextSession" } });
    host.onSaved(record);
    store.markActiveProfile(record.current.profileId);
  } catch (error) {
    store.fail(error, secret);
  } finally {
    store.patch({ phase: "idle" });
  }
}

export async function unpinProject(store: ProviderPageStore): Promise<void> {
  const { settings } = store.state;
  if (settings?.current.profileSource !== "pin" || store.state.organizationBusy) return;
  store.begin({ organizationBusy: "unpin-project" });
  const host = store.host();
  try {
    const answer = await host.runRouteMutation(() => host.client!.unpinProjectProfile(host.cwd));
    if (answer === null) {
      store.patch({ error: { key: "unpinUnavailable" } });
      return;
    }
    const body = isObject(answer) ? answer : {};
    const record = readProviderSettings(body.providers);
    if (body.removed === false && record.current.profileSource === "pin") {
      store.patch({ error: { key: "projectUnpinFailed" } });
      return;
    }
    const organizations = readOrganizationList(body.organizations);
    store.takeRecord(record);
    store.patch({ organizations, apiKey: "", enrollCode: "", liveModels: [], liveEntries: [], selection: activeSelection(record, organizations) });
    host.onSaved(record);
    store.patch({ success: { key: record.current.profileSource === "pin" ? "projectStillPinned" : "projectUnpinned" } });
  } catch (error) {
    store.fail(error);
  } finally {
    store.patch({ organizationBusy: "" });
  }
}
