// Small provider records for the tests of this folder.

import { readOrganizationList, readProviderSettings, type OrganizationConnectionList, type ProviderSettingsRecord } from "./providerRecords";

export const CATALOGUE = [
  { id: "token-plan", label: "Token Plan", location: "cloud", auth: "api-key", defaultModel: "qwen3.8-max", defaultBaseURL: "https://plan.example/v1", knownModels: ["qwen3.8-max"], knownVisionModels: ["qwen3.8-max"] },
  { id: "deepseek", label: "DeepSeek", location: "cloud", auth: "api-key", defaultModel: "deepseek-chat", defaultBaseURL: "https://api.deepseek.com", knownModels: ["deepseek-chat"] },
  { id: "openai", label: "OpenAI", location: "cloud", auth: "api-key", customBaseURL: true, defaultModel: "gpt-5", defaultBaseURL: "https://api.openai.com/v1", knownVisionModels: ["gpt-5", "gpt-5-mini"] },
  { id: "ollama", label: "Ollama", location: "local", auth: "none", defaultModel: "local-model", defaultBaseURL: "http://127.0.0.1:11434/v1" },
  { id: "managed", label: "Managed", location: "managed", auth: "oauth" },
  { id: "qwen", label: "Qwen", location: "cloud", auth: "oauth" },
];

export function record(patch: Record<string, unknown> = {}, current: Record<string, unknown> = {}): ProviderSettingsRecord {
  return readProviderSettings({
    current: { profileId: "main", provider: "openai", model: "gpt-5", baseURL: "https://api.openai.com/v1", keyConfigured: true, ...current },
    providers: CATALOGUE,
    connections: [
      { id: "main", label: "Main", provider: "openai", model: "gpt-5", active: true, removable: true },
      { id: "spare", label: "Spare", provider: "deepseek", model: "deepseek-chat", removable: true },
    ],
    ...patch,
  });
}

export function organizations(connections: Record<string, unknown>[] = [], patch: Record<string, unknown> = {}): OrganizationConnectionList {
  return readOrganizationList({ activeId: "", switchLocked: false, connections, ...patch });
}
