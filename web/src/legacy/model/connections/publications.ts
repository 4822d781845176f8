// Which local sessions a paired phone sees and what it may do with each:
// read always, every other ability switched on one by one, and only where
// the session's source allows it.

import { isObject } from "../../../lib/json";

export interface Capabilities {
  readonly read: boolean;
  readonly submit: boolean;
  readonly interrupt: boolean;
  readonly approve: boolean;
  readonly terminalObserve: boolean;
  readonly terminalControl: boolean;
}

export type Ability = "send" | "approve" | "terminalView" | "terminalControl";

export interface SourceCapabilities {
  readonly submit: boolean;
  readonly terminalView: boolean;
  readonly terminalInput: boolean;
}

export interface LocalSession {
  readonly id: string;
  readonly title: string;
  readonly sourceId: string;
  readonly workspaceName: string;
}

export const READ_ONLY: Capabilities = { read: true, submit: false, interrupt: false, approve: false, terminalObserve: false, terminalControl: false };

function readCapabilities(value: unknown): Capabilities {
  if (!isObject(value)) return READ_ONLY;
  const flag = (name: keyof Capabilities) => value[name] === true;
  return { read: true, submit: flag("submit"), interrupt: flag("interrupt"), approve: flag("approve"), terminalObserve: flag("terminalObserve"), terminalControl: flag("terminalControl") };
}

// The published sessions; null for another protocol version.
export function readPublications(value: unknown): Map<string, Capabilities> | null {
  if (!isObject(value) || value.protocolVersion !== 1) return null;
  const published = new Map<string, Capabilities>();
  if (Array.isArray(value.publications)) {
    for (const entry of value.publications) {
      if (isObject(entry) && typeof entry.sessionId === "string") published.set(entry.sessionId, readCapabilities(entry.capabilities));
    }
  } else if (Array.isArray(value.sessionIds)) {
    for (const id of value.sessionIds) if (typeof id === "string") published.set(id, READ_ONLY);
  }
  return published;
}

export function readLocalSessions(value: unknown): { sessions: LocalSession[]; sources: Map<string, SourceCapabilities> } | null {
  if (!isObject(value)) return null;
  const sessions = (Array.isArray(value.sessions) ? value.sessions : []).filter(isObject).filter((entry) => typeof entry.id === "string").map((entry) => ({
    id: entry.id as string,
    title: typeof entry.title === "string" && entry.title ? entry.title : (entry.id as string),
    sourceId: typeof entry.sourceId === "string" ? entry.sourceId : "",
    workspaceName: typeof entry.workspaceName === "string" ? entry.workspaceName : "",
  }));
  const sources = new Map<string, SourceCapabilities>();
  for (const source of Array.isArray(value.sources) ? value.sources : []) {
    if (!isObject(source) || typeof source.id !== "string") continue;
    const abilities = isObject(source.capabilities) ? source.capabilities : {};
    sources.set(source.id, { submit: abilities.submit === true, terminalView: abilities.terminalView === true, terminalInput: abilities.terminalInput === true });
  }
  return { sessions, sources };
}

export function abilityOn(capabilities: Capabilities, ability: Ability): boolean {
  if (ability === "send") return capabilities.submit;
  if (ability === "terminalView") return capabilities.terminalObserve;
  return capabilities[ability];
}

// The whole set after one switch: sending carries interrupting, control
// needs viewing, and viewing off takes control with it.
export function withAbility(capabilities: Capabilities, ability: Ability, on: boolean): Capabilities {
  if (ability === "send") return { ...capabilities, submit: on, interrupt: on };
  if (ability === "approve") return { ...capabilities, approve: on };
  if (ability === "terminalView") return { ...capabilities, terminalObserve: on, terminalControl: on && capabilities.terminalControl };
  return { ...capabilities, terminalControl: on, terminalObserve: on || capabilities.terminalObserve };
}

export function abilityAllowed(source: SourceCapabilities | undefined, ability: Ability): boolean {
  if (!source) return false;
  if (ability === "send" || ability === "approve") return source.submit;
  if (ability === "terminalView") return source.terminalView;
  return source.terminalView && source.terminalInput;
}
