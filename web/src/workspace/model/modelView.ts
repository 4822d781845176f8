// The record every Workspace screen reads from the model.

import { WorkspaceRequestError } from "../core/requestError";
import type { WorkspaceDirectory } from "../core/directory";
import type { AgentRecord, WorkspaceView } from "../core/workspaceView";

export interface WorkspaceModelView {
  readonly directory: WorkspaceDirectory | null;
  readonly workspaceId: string | null;
  readonly agentId: string | null;
  readonly workspace: WorkspaceView | null;
  readonly roster: readonly AgentRecord[];
  readonly localHistoryStart: number;
  readonly draft: string;
  readonly loading: boolean;
  readonly sending: boolean;
  readonly pendingUnknown: boolean;
  readonly runtimeChanging: boolean;
  readonly runtimeBlocked: boolean;
  // A message key or a message; "" for none.
  readonly error: string;
  readonly errorTechnicalDetail: string;
  readonly syncNotice: string;
  readonly dismissedRecoveryIdentity: string | null;
}

export const INITIAL_MODEL_VIEW: WorkspaceModelView = Object.freeze({
  directory: null,
  workspaceId: null,
  agentId: null,
  workspace: null,
  roster: Object.freeze([]),
  localHistoryStart: 0,
  draft: "",
  loading: false,
  sending: false,
  pendingUnknown: false,
  runtimeChanging: false,
  runtimeBlocked: false,
  error: "",
  errorTechnicalDetail: "",
  syncNotice: "",
  dismissedRecoveryIdentity: null,
});

export function errorFields(failure: unknown): Pick<WorkspaceModelView, "error" | "errorTechnicalDetail"> {
  if (failure instanceof WorkspaceRequestError) {
    return { error: failure.messageKey, errorTechnicalDetail: failure.technicalDetail };
  }
  if (failure instanceof Error) {
    const keyed = (failure as { messageKey?: unknown }).messageKey;
    return { error: typeof keyed === "string" ? keyed : failure.message, errorTechnicalDetail: "" };
  }
  return { error: String(failure), errorTechnicalDetail: "" };
}
