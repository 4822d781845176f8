// Identifier and key forms of the channel model. Every per-channel map is
// keyed by [workspace, generation, channel], so nothing carries over when
// the Workspace or its generation changes.

const VALID_ID = /^[a-zA-Z0-9_-]{1,256}$/;
const RESERVED = new Set(["__proto__", "constructor", "prototype"]);
const CHANNEL_AGENT_ID = /^ag_[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$/;

export function isValidId(value: unknown): value is string {
  return typeof value === "string" && VALID_ID.test(value) && !RESERVED.has(value);
}

export function isUniqueIdList(value: unknown): value is string[] {
  return Array.isArray(value) && value.every(isValidId) && new Set(value).size === value.length;
}

// Passed colleagues are asked by their agent id, in either hex case.
export function isChannelAgentId(value: unknown): value is string {
  return typeof value === "string" && CHANNEL_AGENT_ID.test(value);
}

export function scopeText(workspaceId: string, generation: string): string {
  return JSON.stringify([workspaceId, generation]);
}

export function channelKey(workspaceId: string, generation: string, channelId: string): string {
  return JSON.stringify([workspaceId, generation, channelId]);
}

export function sameMembers(a: readonly string[], b: readonly string[]): boolean {
  if (a.length !== b.length) return false;
  const set = new Set(a);
  return set.size === new Set(b).size && b.every((id) => set.has(id));
}

// Texts shown to the user are cut by UTF-16 code units, like every other
// length in the Workspace interface.
export const MAX_MESSAGE_LENGTH = 4000;
export const MAX_CHANNEL_NAME_LENGTH = 80;
export const QUEUE_LIMIT = 5;

// A group name as the store and the dialog accept it.
export function isChannelName(value: unknown): value is string {
  return typeof value === "string" && value.trim() !== "" && value.length <= MAX_CHANNEL_NAME_LENGTH && !/[\u0000-\u001f\u007f]/.test(value);
}

export function unique(ids: readonly string[]): string[] {
  return [...new Set(ids)];
}
