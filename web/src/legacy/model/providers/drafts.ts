// The forms of the page: the preset profile, a new personal connection and
// an enterprise enrolment, and how each starts.

import type { CurrentRoute, ModelEntry, ProviderEntry, ProviderSettingsRecord } from "./providerRecords";
import { freshPersonalId, selectablePresets } from "./routeRules";

export interface PresetDraft {
  readonly provider: string;
  readonly model: string;
  readonly baseURL: string;
  readonly reasoningEffort: string;
}

export interface ConnectionDraft extends PresetDraft {
  readonly id: string;
  readonly label: string;
}

export interface EnrollForm {
  readonly id: string;
  readonly label: string;
  readonly gatewayUrl: string;
}

export const EMPTY_PRESET: PresetDraft = { provider: "", model: "", baseURL: "", reasoningEffort: "" };
export const EMPTY_CONNECTION: ConnectionDraft = { ...EMPTY_PRESET, id: "", label: "" };
export const EMPTY_ENROLL: EnrollForm = { id: "", label: "", gatewayUrl: "" };

export const presetFromCurrent = (current: CurrentRoute): PresetDraft => ({
  provider: current.provider,
  model: current.model,
  baseURL: current.baseURL,
  reasoningEffort: current.reasoningEffort,
});

/** Choosing a preset: the current route's values for the current provider, else the provider's defaults. */
export function presetFor(entry: ProviderEntry, current: CurrentRoute): PresetDraft {
  const same = entry.id === current.provider;
  return {
    provider: entry.id,
    model: same ? current.model : entry.defaultModel,
    baseURL: same ? current.baseURL || entry.defaultBaseURL : entry.defaultBaseURL,
    reasoningEffort: same ? current.reasoningEffort : "",
  };
}

/** The provider the add form starts with: the given one, else the current route's, else the first. */
export function addFormProvider(record: ProviderSettingsRecord | null, given?: string): ProviderEntry | null {
  const presets = selectablePresets(record);
  return presets.find((entry) => entry.id === given) ?? presets.find((entry) => entry.id === record?.current.provider) ?? presets[0] ?? null;
}

export function connectionDraftFor(entry: ProviderEntry, record: ProviderSettingsRecord | null, enterpriseIds: readonly string[]): ConnectionDraft {
  return {
    id: freshPersonalId(entry.id, record, enterpriseIds),
    label: "",
    provider: entry.id,
    model: entry.defaultModel,
    baseURL: entry.defaultBaseURL,
    reasoningEffort: "",
  };
}

/** The effort levels of a model: from the live test, else the catalogue, else the fallback given. */
export function effortLevelsOf(model: string, live: readonly ModelEntry[], entry: ProviderEntry | undefined, fallback: readonly string[]): readonly string[] {
  const trimmed = model.trim();
  return live.find((known) => known.id === trimmed)?.effortLevels ?? entry?.knownModelEntries.find((known) => known.id === trimmed)?.effortLevels ?? fallback;
}

/** The payload of a preset test or save; the key only when typed. */
export function presetPayload(draft: PresetDraft, apiKey: string, profileId: string): Record<string, unknown> {
  return {
    provider: draft.provider,
    model: draft.model.trim(),
    ...(draft.baseURL.trim() ? { baseURL: draft.baseURL.trim() } : {}),
    ...(apiKey.trim() ? { apiKey: apiKey.trim() } : {}),
    ...(draft.reasoningEffort ? { reasoningEffort: draft.reasoningEffort } : { clearReasoningEffort: true }),
    ...(profileId !== "personal" ? { activatePersonal: true } : {}),
  };
}

export function connectionPayload(draft: ConnectionDraft, apiKey: string, activate: boolean): Record<string, unknown> {
  return {
    id: draft.id.trim(),
    label: draft.label.trim(),
    provider: draft.provider,
    model: draft.model.trim(),
    ...(draft.baseURL.trim() ? { baseURL: draft.baseURL.trim() } : {}),
    ...(apiKey.trim() ? { apiKey: apiKey.trim() } : {}),
    ...(draft.reasoningEffort ? { reasoningEffort: draft.reasoningEffort } : { clearReasoningEffort: true }),
    activate,
  };
}
