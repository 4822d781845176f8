// The interface state of the channel views that must outlive the page: the
// last selected group, the chosen responders, and the sends and creation
// whose outcome is still open (so a reload verifies them instead of
// sending again). One record per Workspace and generation.

import { isObject } from "../../../lib/json";
import { isChannelName, isUniqueIdList, isValidId, MAX_MESSAGE_LENGTH, scopeText } from "./channelIds";

export interface SavedPendingSend {
  readonly requestId: string;
  readonly recipientIds: readonly string[];
  // The text the user typed, so that a send refused after a reload goes back into the box.
  readonly message?: string;
}

export interface SavedCreation {
  readonly id: string;
  readonly name: string;
  readonly memberIds: readonly string[];
  readonly expectedRevision: number;
}

export interface SavedChannelState {
  readonly selectedChannelId: string | null;
  // null: every member, including members added later.
  readonly recipients: Readonly<Record<string, readonly string[] | null>>;
  readonly pending: Readonly<Record<string, SavedPendingSend>>;
  readonly creation: SavedCreation | null;
}

export interface LocalChannelStore {
  load(workspaceId: string, generation: string): SavedChannelState;
  save(workspaceId: string, generation: string, state: SavedChannelState): void;
}

export const STORE_PREFIX = "tavo.local-channels.v1:";
export const MAX_STORED_LENGTH = 4 * 1024 * 1024;

export function emptySavedState(): SavedChannelState {
  return { selectedChannelId: null, recipients: {}, pending: {}, creation: null };
}

type StorageLike = Pick<Storage, "getItem" | "setItem">;

function readRecipients(value: unknown): Record<string, string[] | null> | null {
  if (!isObject(value)) return null;
  const out: Record<string, string[] | null> = {};
  for (const [channelId, list] of Object.entries(value)) {
    if (!isValidId(channelId)) return null;
    if (list === null) out[channelId] = null;
    else if (isUniqueIdList(list)) out[channelId] = [...list];
    else return null;
  }
  return out;
}

function readPending(value: unknown): Record<string, SavedPendingSend> | null {
  if (!isObject(value)) return null;
  const out: Record<string, SavedPendingSend> = {};
  for (const [channelId, entry] of Object.entries(value)) {
    if (!isValidId(channelId) || !isObject(entry)) return null;
    if (!isValidId(entry.requestId) || !isUniqueIdList(entry.recipientIds)) return null;
    const { message } = entry;
    if (message !== undefined && (typeof message !== "string" || message.length > MAX_MESSAGE_LENGTH)) return null;
    out[channelId] = { requestId: entry.requestId, recipientIds: [...entry.recipientIds], ...(message !== undefined ? { message } : {}) };
  }
  return out;
}

function readCreation(value: unknown): SavedCreation | null | undefined {
  if (value === null) return null;
  if (!isObject(value)) return undefined;
  const { id, name, memberIds, expectedRevision } = value;
  const valid =
    isValidId(id) &&
    isChannelName(name) &&
    isUniqueIdList(memberIds) &&
    Number.isSafeInteger(expectedRevision) &&
    (expectedRevision as number) >= 0;
  return valid ? { id, name, memberIds: [...memberIds], expectedRevision: expectedRevision as number } : undefined;
}

// One bad entry spoils the whole record: a half-read record could resend or
// forget an open request.
export function parseSavedState(text: string | null, workspaceId: string, generation: string): SavedChannelState {
  if (text === null || text.length > MAX_STORED_LENGTH) return emptySavedState();
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return emptySavedState();
  }
  if (!isObject(value) || value.schemaVersion !== 1 || value.workspaceId !== workspaceId || value.generation !== generation) {
    return emptySavedState();
  }
  const selected = value.selectedChannelId;
  if (selected !== null && !isValidId(selected)) return emptySavedState();
  const recipients = readRecipients(value.recipients);
  const pending = readPending(value.pending);
  const creation = readCreation(value.creation);
  if (!recipients || !pending || creation === undefined) return emptySavedState();
  return { selectedChannelId: selected as string | null, recipients, pending, creation };
}

export function storedText(workspaceId: string, generation: string, state: SavedChannelState): string {
  return JSON.stringify({
    schemaVersion: 1,
    workspaceId,
    generation,
    selectedChannelId: state.selectedChannelId,
    recipients: state.recipients,
    pending: state.pending,
    creation: state.creation,
  });
}

function pageStorage(): StorageLike | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

// No reachable storage means no store: nothing persists, nothing fails.
export function createLocalChannelStore(storage: StorageLike | null = pageStorage()): LocalChannelStore | null {
  if (!storage) return null;
  const keyOf = (workspaceId: string, generation: string) => STORE_PREFIX + scopeText(workspaceId, generation);
  return {
    load(workspaceId, generation) {
      try {
        return parseSavedState(storage.getItem(keyOf(workspaceId, generation)), workspaceId, generation);
      } catch {
        return emptySavedState();
      }
    },
    save(workspaceId, generation, state) {
      try {
        storage.setItem(keyOf(workspaceId, generation), storedText(workspaceId, generation, state));
      } catch {
        // Quota or privacy mode: the conversation goes on without a saved state.
      }
    },
  };
}
