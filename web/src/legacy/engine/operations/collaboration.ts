import { EngineRequestError, isMethodNotFound } from "../errors";
import { isObject } from "../../../lib/json";
import type { EngineParams, OperationHost } from "../operationHost";

export type CollaborationResult =
  | { readonly ok: true; readonly value: unknown }
  | { readonly ok: false; readonly error: { readonly code: string } };

export const COLLABORATION_FEATURE = "workspace.collaboration.v1";
const HISTORY_FEATURE = "workspace.collaboration.history.v1";
const MEMBERS_FEATURE = "workspace.collaboration.members.v1";
const MENTIONS_FEATURE = "workspace.collaboration.mentions.v1";

export const UNAVAILABLE = "UNAVAILABLE";
export const OUTCOME_UNKNOWN = "OUTCOME_UNKNOWN";

const ENGINE_CODE = /^[A-Z][A-Z0-9_]{0,63}$/;

interface CollaborationCall {
  readonly method: string;
  readonly params: EngineParams;
  readonly feature?: string;
  // A write whose request failed may still have happened.
  readonly write?: boolean;
}

function failure(code: string): CollaborationResult {
  return { ok: false, error: { code } };
}

// The engine's own refusal, when it names its reason; an engine that no
// longer serves the method is unavailable, whatever the call was.
function refusalCode(error: unknown): string | null {
  if (!(error instanceof EngineRequestError) || isMethodNotFound(error)) return null;
  const { data } = error;
  return isObject(data) && typeof data.code === "string" && ENGINE_CODE.test(data.code) ? data.code : null;
}

// Collaboration calls answer a result record and never throw: the model
// tells a refusal from an outcome it cannot know.
async function collaborate(host: OperationHost, request: CollaborationCall): Promise<CollaborationResult> {
  const { method, params, feature, write = false } = request;
  const served = host.supportsFeature(COLLABORATION_FEATURE) && host.supports(method);
  if (!served || (feature !== undefined && !host.supportsFeature(feature))) return failure(UNAVAILABLE);
  try {
    return { ok: true, value: await host.call(method, params) };
  } catch (error) {
    if (isMethodNotFound(error)) return failure(UNAVAILABLE);
    return failure(refusalCode(error) ?? (write ? OUTCOME_UNKNOWN : UNAVAILABLE));
  }
}

function supportsPart(host: OperationHost, method: string, feature: string): boolean {
  return host.supportsFeature(COLLABORATION_FEATURE) && host.supportsFeature(feature) && host.supports(method);
}

const PREFIX = "workspace.collaboration.";

export const collaborationOperations = {
  listCollaborationWorkspaces(this: OperationHost, cursor?: string): Promise<CollaborationResult> {
    return collaborate(this, { method: `${PREFIX}list`, params: { cursor } });
  },
  listCollaborationMembers(this: OperationHost, request: EngineParams): Promise<CollaborationResult> {
    return collaborate(this, { method: `${PREFIX}members`, params: request, feature: MEMBERS_FEATURE });
  },
  readCollaborationHistory(this: OperationHost, request: EngineParams): Promise<CollaborationResult> {
    return collaborate(this, { method: `${PREFIX}history`, params: request, feature: HISTORY_FEATURE });
  },
  bootstrapCollaborationWorkspace(this: OperationHost, workspaceId: string, accountScope: string): Promise<CollaborationResult> {
    return collaborate(this, { method: `${PREFIX}bootstrap`, params: { workspaceId, accountScope } });
  },
  syncCollaborationWorkspace(this: OperationHost, workspaceId: string, cursor: string, accountScope: string): Promise<CollaborationResult> {
    return collaborate(this, { method: `${PREFIX}sync`, params: { workspaceId, cursor, accountScope } });
  },
  sendCollaborationMessage(this: OperationHost, message: EngineParams): Promise<CollaborationResult> {
    return collaborate(this, { method: `${PREFIX}send`, params: message, write: true });
  },
  sendCollaborationMentionedMessage(this: OperationHost, message: EngineParams): Promise<CollaborationResult> {
    return collaborate(this, { method: `${PREFIX}send-with-mentions`, params: message, feature: MENTIONS_FEATURE, write: true });
  },
  createCollaborationChannel(this: OperationHost, channel: EngineParams): Promise<CollaborationResult> {
    return collaborate(this, { method: `${PREFIX}create-channel`, params: channel, write: true });
  },
  supportsCollaborationHistory(this: OperationHost): boolean {
    return supportsPart(this, `${PREFIX}history`, HISTORY_FEATURE);
  },
  supportsCollaborationMembers(this: OperationHost): boolean {
    return supportsPart(this, `${PREFIX}members`, MEMBERS_FEATURE);
  },
  supportsCollaborationMentions(this: OperationHost): boolean {
    return supportsPart(this, `${PREFIX}send-with-mentions`, MENTIONS_FEATURE);
  },
};

export type CollaborationOperations = typeof collaborationOperations;
