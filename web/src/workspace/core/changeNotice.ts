import { isObject, isString } from "../../lib/json";

export interface ChangeNotice {
  readonly workspaceId: string;
  readonly agentId?: string;
}

// Only the Workspace id is required; an agent id of another type is left out
// rather than spoiling the notice, which merely prompts a reread.
export function readChangeNotice(params: unknown): ChangeNotice | null {
  if (!isObject(params) || !isString(params.workspaceId)) return null;
  return isString(params.agentId)
    ? { workspaceId: params.workspaceId, agentId: params.agentId }
    : { workspaceId: params.workspaceId };
}
