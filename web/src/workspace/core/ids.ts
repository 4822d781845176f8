// Identifier forms the Workspace Core uses. Upper-case hex is refused on
// purpose: ids are compared as text, so one spelling must be the only one.

const LOWER_UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;
const WORKSPACE_ID = /^ws_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;
const AGENT_ID = /^ag_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;
const CONNECTION_TOKEN = /^[a-f0-9]{64}$/;
const MEDIA_ID = /^[0-9a-f]{64}$/;
const NATIVE_ITEM_ID = /^[a-zA-Z0-9][a-zA-Z0-9_.:-]{0,199}$/;

function matches(pattern: RegExp, value: unknown): value is string {
  return typeof value === "string" && pattern.test(value);
}

export const isLowerUuid = (value: unknown): value is string => matches(LOWER_UUID, value);
export const isWorkspaceId = (value: unknown): value is string => matches(WORKSPACE_ID, value);
export const isAgentId = (value: unknown): value is string => matches(AGENT_ID, value);
export const isConnectionToken = (value: unknown): value is string => matches(CONNECTION_TOKEN, value);
export const isMediaId = (value: unknown): value is string => matches(MEDIA_ID, value);
export const isNativeItemId = (value: unknown): value is string => matches(NATIVE_ITEM_ID, value);
