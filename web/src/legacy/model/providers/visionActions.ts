// The vision-first route: its form, verifying the image interface and
// saving the route.

import type { ProviderPageStore } from "./ProviderSettingsModel";
import { readProviderSettings, readTestResult } from "./providerRecords";
import { redactSecret } from "./routeRules";
import { offeredVisionModels, visionAdapters, type VisionForm, type VisionSource } from "./visionRules";

const reset = { visionKey: "", clearVisionKey: false };

function setForm(store: ProviderPageStore, form: VisionForm, models: readonly string[], verified: boolean, extra = {}): void {
  store.patch({ vision: { form, models, verified }, ...extra });
}

export function setVisionEnabled(store: ProviderPageStore, enabled: boolean): void {
  const { vision, settings } = store.state;
  const record = settings?.vision;
  const verified = enabled && record && !record.usesManagedCredential && !record.enabled ? false : vision.verified;
  setForm(store, { ...vision.form, enabled }, vision.models, verified);
}

export function setVisionSource(store: ProviderPageStore, source: VisionSource): void {
  const { vision, settings } = store.state;
  if (!settings) return;
  const adapters = visionAdapters(settings);
  const adapter = adapters.find((entry) => entry.id === vision.form.provider) ?? adapters[0];
  const base =
    source === "current" ? { ...vision.form, source, provider: settings.current.provider, baseURL: "" } : { ...vision.form, source, provider: adapter?.id ?? "", baseURL: adapter?.defaultBaseURL ?? "" };
  const offered = offeredVisionModels(settings, { form: base, models: [], verified: false });
  const model = offered.includes(vision.form.model) ? vision.form.model : (offered[0] ?? "");
  setForm(store, { ...base, model }, [], false, reset);
}

export function setVisionProvider(store: ProviderPageStore, provider: string): void {
  const { vision, settings } = store.state;
  const adapter = visionAdapters(settings).find((entry) => entry.id === provider);
  if (!adapter) return;
  setForm(store, { ...vision.form, provider, baseURL: adapter.defaultBaseURL, model: adapter.knownVisionModels[0] ?? "" }, [], false, reset);
}

export function setVisionField(store: ProviderPageStore, change: Partial<Pick<VisionForm, "model" | "baseURL">>): void {
  const { vision } = store.state;
  if (change.baseURL !== undefined) setForm(store, { ...vision.form, ...change }, [], false);
  else setForm(store, { ...vision.form, ...change }, vision.models, vision.verified);
}

function visionPayload(form: VisionForm, key: string, clearKey: boolean): Record<string, unknown> {
  const custom = form.source === "custom";
  return {
    source: form.source,
    ...(custom ? { provider: form.provider } : {}),
    ...(form.model.trim() ? { model: form.model.trim() } : {}),
    ...(custom && form.baseURL.trim() ? { baseURL: form.baseURL.trim() } : {}),
    ...(custom && key ? { apiKey: key } : {}),
    ...(custom && clearKey ? { clearApiKey: true } : {}),
  };
}

export async function verifyVision(store: ProviderPageStore): Promise<void> {
  const { vision, visionKey, clearVisionKey } = store.state;
  const secret = visionKey.trim();
  store.begin({ visionBusy: "test", vision: { ...vision, verified: false } });
  const host = store.host();
  try {
    const result = readTestResult(await host.client!.testVisionSettings(visionPayload(vision.form, secret, clearVisionKey), host.cwd));
    const model = result.ok && !result.models.includes(vision.form.model) ? (result.models[0] ?? "") : vision.form.model;
    setForm(store, { ...vision.form, model }, result.models, result.ok);
    store.patch(result.ok ? { success: { key: "visionLoaded" } } : { error: result.error ? { text: redactSecret(result.error, secret) } : { key: "visionNoModels" } });
  } catch (error) {
    setForm(store, vision.form, [], false);
    store.fail(error, secret);
  } finally {
    store.patch({ visionBusy: "" });
  }
}

export async function saveVision(store: ProviderPageStore): Promise<void> {
  const { vision, visionKey, clearVisionKey } = store.state;
  const secret = visionKey.trim();
  const payload = vision.form.enabled ? { enabled: true, ...visionPayload(vision.form, secret, clearVisionKey) } : { enabled: false };
  store.begin({ visionKey: "", visionBusy: "save" });
  const host = store.host();
  try {
    const record = readProviderSettings(await host.runRouteMutation(() => host.client!.saveVisionSettings(payload, host.cwd)));
    store.takeRecord(record);
    store.patch({ success: { key: "visionSaved" } });
    host.onSaved(record);
  } catch (error) {
    store.fail(error, secret);
  } finally {
    store.patch({ visionBusy: "" });
  }
}
