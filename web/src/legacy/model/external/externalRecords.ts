// The engine's answers about coding sessions of this computer, checked:
// anything malformed is left out rather than shown half-read.

import { isObject } from "../../../lib/json";

export interface SourceCapabilities {
  readonly create: boolean;
  readonly steer: boolean;
  readonly terminalView: boolean;
  readonly remove: boolean;
  readonly observeLive: boolean;
}

export interface ExternalSource {
  readonly id: string;
  readonly label: string;
  readonly version: string;
  readonly state: string;
  readonly capabilities: SourceCapabilities;
}

export interface ExternalSession {
  readonly id: string;
  readonly sourceId: string;
  readonly agentKind: string;
  readonly title: string;
  readonly workspaceName: string;
  readonly origin: string;
  readonly ephemeral: boolean;
  readonly updatedAt: string;
  readonly state: string;
}

export interface ExternalMessage {
  readonly id: string;
  readonly role: string;
  readonly text: string;
}

export type ControlMode = "live" | "managed" | "history";

export interface ExternalTranscript {
  readonly session: ExternalSession;
  readonly messages: readonly ExternalMessage[];
  readonly readOnly: boolean;
  readonly controlMode: ControlMode;
  readonly continuationUnavailableReason: string;
}

export interface ExternalPage {
  readonly sources: readonly ExternalSource[];
  readonly sessions: readonly ExternalSession[];
  readonly nextCursor: string | null;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

function readCapabilities(value: unknown): SourceCapabilities {
  const record = isObject(value) ? value : {};
  const flag = (key: string) => record[key] === true;
  return { create: flag("create"), steer: flag("steer"), terminalView: flag("terminalView"), remove: flag("remove"), observeLive: flag("observeLive") };
}

export function readSource(value: unknown): ExternalSource | null {
  if (!isObject(value) || typeof value.id !== "string" || value.id === "") return null;
  return { id: value.id, label: text(value.label) || value.id, version: text(value.version), state: text(value.state), capabilities: readCapabilities(value.capabilities) };
}

export function readSession(value: unknown): ExternalSession | null {
  if (!isObject(value) || typeof value.id !== "string" || value.id === "" || typeof value.sourceId !== "string") return null;
  return {
    id: value.id,
    sourceId: value.sourceId,
    agentKind: text(value.agentKind),
    title: text(value.title),
    workspaceName: text(value.workspaceName),
    origin: text(value.origin),
    ephemeral: value.ephemeral === true,
    updatedAt: text(value.updatedAt),
    state: text(value.state) || "unknown",
  };
}

const listOf = <T>(value: unknown, read: (entry: unknown) => T | null): T[] =>
  Array.isArray(value) ? value.map(read).filter((entry): entry is T => entry !== null) : [];

export function readPage(value: unknown): ExternalPage {
  const record = isObject(value) ? value : {};
  const page = isObject(record.page) ? record.page : {};
  const cursor = typeof page.nextCursor === "string" && page.nextCursor !== "" ? page.nextCursor : null;
  return { sources: listOf(record.sources, readSource), sessions: listOf(record.sessions, readSession), nextCursor: cursor };
}

function readMessage(value: unknown): ExternalMessage | null {
  if (!isObject(value) || typeof value.text !== "string") return null;
  return { id: text(value.id), role: text(value.role), text: value.text };
}

export function readTranscript(value: unknown): ExternalTranscript | null {
  if (!isObject(value)) return null;
  const session = readSession(value.session);
  if (!session) return null;
  const readOnly = value.readOnly === true;
  const mode = value.controlMode;
  const controlMode: ControlMode = mode === "live" || mode === "managed" || mode === "history" ? mode : readOnly ? "history" : "managed";
  return { session, messages: listOf(value.messages, readMessage), readOnly, controlMode, continuationUnavailableReason: text(value.continuationUnavailableReason) };
}
