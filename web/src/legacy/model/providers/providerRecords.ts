// The engine's records of model routes, read leniently: a missing or
// mistyped field reads as absent, so an older or newer engine never breaks
// the page.

import { isObject, type JsonObject } from "../../../lib/json";

export interface ModelEntry {
  readonly id: string;
  readonly effortLevels: readonly string[];
}

export interface Health {
  readonly state?: string;
  readonly circuit?: string;
  readonly lastFailureKind?: string;
  readonly consecutiveFailures?: number;
  readonly retryAt?: string;
}

export interface Capabilities {
  readonly imageInput?: string;
  readonly toolCalling?: string;
  readonly reasoning?: string;
  readonly contextWindowTokens?: number;
}

export interface CurrentRoute {
  readonly profileId: string;
  readonly provider: string;
  readonly model: string;
  readonly baseURL: string;
  readonly reasoningEffort: string;
  readonly authenticated: boolean;
  readonly keyConfigured: boolean;
  readonly environmentOverride: boolean;
  readonly profileSource: string;
  readonly profileKind: string;
  readonly tokenExpiresAt?: string;
  readonly tokenExpired: boolean;
  readonly effortLevels: readonly string[];
  readonly accounting?: string;
  readonly health?: Health;
  readonly capabilities?: Capabilities;
}

export interface ProviderEntry {
  readonly id: string;
  readonly label: string;
  readonly location: string;
  readonly auth: string;
  readonly defaultModel: string;
  readonly defaultBaseURL: string;
  readonly customBaseURL: boolean;
  readonly knownModels: readonly string[];
  readonly knownModelEntries: readonly ModelEntry[];
  readonly knownVisionModels: readonly string[];
  readonly legacy: boolean;
  readonly accounting?: string;
}

export interface PersonalConnection {
  readonly id: string;
  readonly label: string;
  readonly provider: string;
  readonly model: string;
  readonly baseURL: string;
  readonly location: string;
  readonly active: boolean;
  readonly removable: boolean;
  readonly legacyPersonal: boolean;
  readonly keyHint: string;
  readonly effortLevels: readonly string[];
  readonly accounting?: string;
  readonly health?: Health;
  readonly capabilities?: Capabilities;
}

export interface VisionRecord {
  readonly enabled: boolean;
  readonly source: string;
  readonly provider: string;
  readonly model: string;
  readonly baseURL: string;
  readonly availableModels: readonly string[];
  readonly authorizedModels?: readonly string[];
  readonly usesManagedCredential: boolean;
  readonly authorized: boolean;
  readonly editable: boolean;
  readonly apiKeyConfigured: boolean;
}

export interface ProviderSettingsRecord {
  readonly current: CurrentRoute;
  readonly providers: readonly ProviderEntry[];
  // Absent on engines that keep one personal profile.
  readonly connections?: readonly PersonalConnection[];
  readonly fallbackConnectionIds: readonly string[];
  readonly fallbackConnectionIdsEditable: boolean;
  readonly switchLocked: boolean;
  readonly vision?: VisionRecord;
}

export interface EnterpriseService {
  readonly service: string;
  readonly host: string;
  readonly configVersion: string;
}

export interface EnterpriseConnection {
  readonly id: string;
  readonly label: string;
  readonly gatewayUrl: string;
  readonly gatewayHost: string;
  readonly active: boolean;
  readonly accessState: string;
  readonly expiresAt?: string;
  readonly tokenNeverExpires: boolean;
  readonly model: string;
  readonly reasoningEffort: string;
  readonly availableModels: readonly string[];
  readonly services: readonly EnterpriseService[];
}

export interface OrganizationConnectionList {
  readonly activeId: string;
  readonly switchLocked: boolean;
  readonly connections: readonly EnterpriseConnection[];
}

export interface TestResult {
  readonly ok: boolean;
  readonly models: readonly string[];
  readonly entries: readonly ModelEntry[];
  readonly error: string;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const flag = (value: unknown): boolean => value === true;
const texts = (value: unknown): string[] => (Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === "string") : []);
const optionalTexts = (value: unknown): string[] | undefined => (Array.isArray(value) ? texts(value) : undefined);
const objects = (value: unknown): JsonObject[] => (Array.isArray(value) ? value.filter(isObject) : []);
const field = (record: JsonObject, key: string): JsonObject => (isObject(record[key]) ? (record[key] as JsonObject) : {});
const optionalText = (value: unknown): string | undefined => (typeof value === "string" ? value : undefined);
const optionalNumber = (value: unknown): number | undefined => (typeof value === "number" ? value : undefined);

function readEntries(value: unknown): ModelEntry[] {
  return objects(value)
    .filter((entry) => typeof entry.id === "string")
    .map((entry) => ({ id: entry.id as string, effortLevels: texts(entry.effortLevels) }));
}

function readAuthority(value: unknown): string | undefined {
  return isObject(value) ? optionalText(value.authority) : undefined;
}

function readHealth(value: unknown): Health | undefined {
  if (!isObject(value)) return undefined;
  return {
    state: optionalText(value.state),
    circuit: optionalText(value.circuit),
    lastFailureKind: optionalText(value.lastFailureKind),
    consecutiveFailures: optionalNumber(value.consecutiveFailures),
    retryAt: optionalText(value.retryAt),
  };
}

function readCapabilities(value: unknown): Capabilities | undefined {
  if (!isObject(value)) return undefined;
  return {
    imageInput: optionalText(value.imageInput),
    toolCalling: optionalText(value.toolCalling),
    reasoning: optionalText(value.reasoning),
    contextWindowTokens: optionalNumber(value.contextWindowTokens),
  };
}

function readCurrent(record: JsonObject): CurrentRoute {
  return {
    profileId: text(record.profileId),
    provider: text(record.provider),
    model: text(record.model),
    baseURL: text(record.baseURL),
    reasoningEffort: text(record.reasoningEffort),
    authenticated: flag(record.authenticated),
    keyConfigured: flag(record.keyConfigured),
    environmentOverride: flag(record.environmentOverride),
    profileSource: text(record.profileSource),
    profileKind: text(record.profileKind),
    tokenExpiresAt: optionalText(record.tokenExpiresAt),
    tokenExpired: flag(record.tokenExpired),
    effortLevels: texts(record.effortLevels),
    accounting: readAuthority(record.accounting),
    health: readHealth(record.health),
    capabilities: readCapabilities(record.capabilities),
  };
}

function readProvider(record: JsonObject): ProviderEntry {
  return {
    id: text(record.id),
    label: text(record.label),
    location: text(record.location),
    auth: text(record.auth),
    defaultModel: text(record.defaultModel),
    defaultBaseURL: text(record.defaultBaseURL),
    customBaseURL: flag(record.customBaseURL),
    knownModels: texts(record.knownModels),
    knownModelEntries: readEntries(record.knownModelEntries),
    knownVisionModels: texts(record.knownVisionModels),
    legacy: flag(record.legacy),
    accounting: readAuthority(record.accounting),
  };
}

function readConnection(record: JsonObject): PersonalConnection {
  return {
    id: text(record.id),
    label: text(record.label),
    provider: text(record.provider),
    model: text(record.model),
    baseURL: text(record.baseURL),
    location: text(record.location),
    active: flag(record.active),
    removable: flag(record.removable),
    legacyPersonal: flag(record.legacyPersonal),
    keyHint: text(record.keyHint),
    effortLevels: texts(record.effortLevels),
    accounting: readAuthority(record.accounting),
    health: readHealth(record.health),
    capabilities: readCapabilities(record.capabilities),
  };
}

function readVision(value: unknown): VisionRecord | undefined {
  if (!isObject(value)) return undefined;
  return {
    enabled: flag(value.enabled),
    source: text(value.source),
    provider: text(value.provider),
    model: text(value.model),
    baseURL: text(value.baseURL),
    availableModels: texts(value.availableModels),
    authorizedModels: optionalTexts(value.authorizedModels),
    usesManagedCredential: flag(value.usesManagedCredential),
    authorized: flag(value.authorized),
    editable: flag(value.editable),
    apiKeyConfigured: flag(value.apiKeyConfigured),
  };
}

export function readProviderSettings(answer: unknown): ProviderSettingsRecord {
  const record = isObject(answer) ? answer : {};
  return {
    current: readCurrent(field(record, "current")),
    providers: objects(record.providers).map(readProvider).filter((entry) => entry.id !== ""),
    connections: Array.isArray(record.connections) ? objects(record.connections).map(readConnection).filter((entry) => entry.id !== "") : undefined,
    fallbackConnectionIds: texts(record.fallbackConnectionIds),
    fallbackConnectionIdsEditable: record.fallbackConnectionIdsEditable !== false,
    switchLocked: flag(record.switchLocked),
    vision: readVision(record.vision),
  };
}

function readEnterprise(record: JsonObject): EnterpriseConnection {
  return {
    id: text(record.id),
    label: text(record.label),
    gatewayUrl: text(record.gatewayUrl),
    gatewayHost: text(record.gatewayHost),
    active: flag(record.active),
    accessState: text(record.accessState),
    expiresAt: optionalText(record.expiresAt),
    tokenNeverExpires: flag(record.tokenNeverExpires),
    model: text(record.model),
    reasoningEffort: text(record.reasoningEffort),
    availableModels: texts(record.availableModels),
    services: objects(record.services).map((service) => ({
      service: text(service.service),
      host: text(service.host),
      configVersion: typeof service.configVersion === "number" ? String(service.configVersion) : text(service.configVersion),
    })),
  };
}

export function readOrganizationList(answer: unknown): OrganizationConnectionList {
  const record = isObject(answer) ? answer : {};
  return {
    activeId: text(record.activeId),
    switchLocked: flag(record.switchLocked),
    connections: objects(record.connections).map(readEnterprise).filter((entry) => entry.id !== ""),
  };
}

export function readTestResult(answer: unknown): TestResult {
  const record = isObject(answer) ? answer : {};
  return { ok: flag(record.ok), models: texts(record.models), entries: readEntries(record.entries), error: text(record.error) };
}
