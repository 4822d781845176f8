// The vision-first form: rebuilt from the engine's record, the models it
// offers, which of them the route allows, and whether a stored key stays.

import { normaliseBaseURL, selectablePresets } from "./routeRules";
import type { ProviderEntry, ProviderSettingsRecord, VisionRecord } from "./providerRecords";

export type VisionSource = "current" | "custom";

export interface VisionForm {
  readonly enabled: boolean;
  readonly source: VisionSource;
  readonly provider: string;
  readonly model: string;
  readonly baseURL: string;
}

export interface VisionState {
  readonly form: VisionForm;
  readonly models: readonly string[];
  readonly verified: boolean;
}

export function rebuildVision(record: ProviderSettingsRecord): VisionState {
  const vision = record.vision;
  const source: VisionSource = vision?.source === "current" || vision?.source === "custom" ? vision.source : vision?.baseURL ? "custom" : "current";
  return {
    form: {
      enabled: vision?.enabled ?? false,
      source,
      provider: vision?.provider || record.current.provider,
      model: vision?.model ?? "",
      baseURL: vision?.baseURL ?? "",
    },
    models: vision?.availableModels ?? [],
    verified: !!vision && (vision.usesManagedCredential || (vision.enabled && vision.authorized)),
  };
}

export const visionAdapters = (record: ProviderSettingsRecord | null): ProviderEntry[] => selectablePresets(record).filter((entry) => entry.auth !== "oauth");

export function offeredVisionModels(record: ProviderSettingsRecord, state: VisionState): string[] {
  const vision = record.vision;
  let offered: readonly string[];
  if (state.verified && state.models.length > 0) offered = state.models;
  else if (state.form.source === "current") {
    offered = vision?.usesManagedCredential ? vision.availableModels : (record.providers.find((entry) => entry.id === record.current.provider)?.knownVisionModels ?? []);
  } else offered = visionAdapters(record).find((entry) => entry.id === state.form.provider)?.knownVisionModels ?? [];
  return [...new Set(offered)];
}

export function visionModelAuthorized(vision: VisionRecord | undefined, source: VisionSource, model: string): boolean {
  return source === "custom" || !vision?.authorizedModels || vision.authorizedModels.includes(model);
}

export function keepVisionKey(vision: VisionRecord | undefined, form: VisionForm, clearKey: boolean): boolean {
  return (
    !!vision &&
    vision.source === "custom" &&
    vision.provider === form.provider &&
    normaliseBaseURL(vision.baseURL) === normaliseBaseURL(form.baseURL) &&
    vision.apiKeyConfigured &&
    !clearKey
  );
}
