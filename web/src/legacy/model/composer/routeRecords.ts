// The saved connections a conversation may move to, as the provider and
// organization settings answer them, read defensively.

import { isObject } from "../../../lib/json";
import type { OrganizationRoute, ProviderConnection } from "./routeLabels";

export interface ProviderPins {
  readonly switchLocked: boolean;
  readonly environmentOverride: boolean;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const texts = (value: unknown): string[] => (Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === "string") : []);
const entries = (answer: unknown, key: string): Record<string, unknown>[] =>
  isObject(answer) && Array.isArray(answer[key])
    ? (answer[key] as unknown[]).filter((entry): entry is Record<string, unknown> => isObject(entry) && typeof entry.id === "string" && entry.id !== "")
    : [];

export function readProviderConnections(answer: unknown): ProviderConnection[] {
  return entries(answer, "connections").map((entry) => ({
    id: entry.id as string,
    label: text(entry.label) || (entry.id as string),
    active: entry.active === true,
    authenticated: entry.authenticated === true,
    provider: text(entry.provider),
    model: text(entry.model),
    baseURL: text(entry.baseURL),
    imageInput: isObject(entry.capabilities) ? text(entry.capabilities.imageInput) : "",
  }));
}

export function readProviderPins(answer: unknown): ProviderPins {
  const current = isObject(answer) && isObject(answer.current) ? answer.current : {};
  return { switchLocked: isObject(answer) && answer.switchLocked === true, environmentOverride: current.environmentOverride === true };
}

export function readOrganizationRoutes(answer: unknown): OrganizationRoute[] {
  return entries(answer, "connections").map((entry) => ({
    id: entry.id as string,
    label: text(entry.label) || (entry.id as string),
    active: entry.active === true,
    model: text(entry.model),
    availableModels: texts(entry.availableModels),
    accessState: text(entry.accessState),
    spaceId: text(entry.spaceId),
    tenantId: text(entry.tenantId),
    gatewayHost: text(entry.gatewayHost),
  }));
}
