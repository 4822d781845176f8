import { isObject } from "../../lib/json";

// A notification as the rest of the interface sees it: its method, with the
// members of its params lifted beside it.
export interface EngineEvent {
  readonly method: string;
  readonly [member: string]: unknown;
}

export type EngineEventListener = (event: EngineEvent) => void;

export const TERMINAL_EVENTS: ReadonlySet<string> = new Set([
  "external.event.terminal.frame",
  "external.event.terminal.closed",
  "external.event.terminal.handoff_requested",
  "external.event.terminal.handoff_cancelled",
]);

export const TERMINAL_CLOSED_EVENT = "external.event.terminal.closed";

export function eventFrom(method: unknown, params: unknown): EngineEvent | null {
  if (typeof method !== "string" || method.length === 0) return null;
  // The method is set last so a params member of that name cannot replace it.
  return isObject(params) ? { ...params, method } : { method };
}
