import { isCount, isObject, isTextOfLength } from "../../lib/json";
import { readText, writeText, type KeyValueStorage } from "./storage";

export const EVENT_CURSOR_KEY = "tavo.serve.event-cursor.v1";

// A delivery position in one ordered stream: the last sequence handed on.
export interface EventCursor {
  readonly streamId: string;
  readonly sequence: number;
}

export function isStreamId(value: unknown): value is string {
  return isTextOfLength(value, 1, 128);
}

export function readEventCursor(value: unknown): EventCursor | null {
  if (!isObject(value) || !isStreamId(value.streamId) || !isCount(value.sequence)) return null;
  return { streamId: value.streamId, sequence: value.sequence };
}

export function loadEventCursor(storage: KeyValueStorage | null): EventCursor | null {
  const text = readText(storage, EVENT_CURSOR_KEY);
  if (text === null) return null;
  try {
    return readEventCursor(JSON.parse(text));
  } catch {
    return null;
  }
}

export function saveEventCursor(storage: KeyValueStorage | null, cursor: EventCursor): void {
  writeText(storage, EVENT_CURSOR_KEY, JSON.stringify({ streamId: cursor.streamId, sequence: cursor.sequence }));
}
