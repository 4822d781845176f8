// State the model keeps per conversation key, so that it survives switching
// colleagues and back, and falls away with a new resource generation. The
// conversation and settings operations write most of it; the model reads it
// whenever it applies a view. The connection controller hands the same state
// to the model each reconnect builds, so a send whose outcome is open and the
// draft behind it outlive a lost socket.

import type { RequestParams } from "../core/client";

export interface LocalHistoryStart {
  readonly sessionId: string | null;
  readonly offset: number;
  // JSON text of the history entry just before the offset.
  readonly boundary: string;
}

export type PendingState = "sending" | "unknown";

export type SendMethod = "workspace.session.send" | "workspace.session.resume" | "workspace.session.answer";

export interface PendingSendState {
  readonly method: SendMethod;
  readonly message: string;
  state: PendingState;
  // An answer typed in the composer, whose draft goes once it is accepted.
  readonly fromDraft: boolean;
  // Exactly what was sent; the receipt asks about the same request.
  readonly payload: RequestParams & {
    readonly workspaceId: string;
    readonly expectedGeneration: string;
    readonly agentId: string;
    readonly requestId: string;
  };
  readonly waitScope: string;
}

export interface NativeResetState {
  readonly requestId: string;
  state: PendingState;
}

export class ConversationState {
  readonly drafts = new Map<string, string>();
  readonly localHistoryStarts = new Map<string, LocalHistoryStart>();
  readonly dismissedRecovery = new Map<string, string>();
  readonly pendingSends = new Map<string, PendingSendState>();
  readonly nativeResets = new Map<string, NativeResetState>();
  // Conversation keys whose new native session is ready and unused, with that
  // session's revision: the notice stays until the user sends or the session changes again.
  readonly nativeReady = new Map<string, number>();
  readonly questionPauses = new Set<string>();
  // Conversation key, ":" and the question's request id.
  readonly asyncAnswers = new Set<string>();
  // JSON text of [workspaceId, resourceGeneration, approval id].
  readonly approvalDecisions = new Set<string>();
  // Conversation keys with a runtime change in progress.
  readonly runtimeChanges = new Set<string>();
  // Runtime binding keys whose model list failed.
  readonly runtimeModelFailures = new Set<string>();
  // The newest model-list request per runtime binding key.
  readonly modelListRequests = new Map<string, number>();
  modelListCounter = 0;
}
