// State the model keeps per conversation key, so that it survives switching
// colleagues and back, and falls away with a new resource generation. The
// conversation and settings operations write most of it; the model reads it
// whenever it applies a view.

export interface LocalHistoryStart {
  readonly sessionId: string | null;
  readonly offset: number;
  // JSON text of the history entry just before the offset.
  readonly boundary: string;
}

export type PendingState = "sending" | "unknown";

export interface PendingSendState {
  readonly state: PendingState;
}

export interface NativeResetState {
  readonly requestId: string;
  readonly state: PendingState;
}

export class ConversationState {
  readonly drafts = new Map<string, string>();
  readonly localHistoryStarts = new Map<string, LocalHistoryStart>();
  readonly dismissedRecovery = new Map<string, string>();
  readonly pendingSends = new Map<string, PendingSendState>();
  readonly nativeResets = new Map<string, NativeResetState>();
  readonly questionPauses = new Set<string>();
  // Conversation keys with a runtime change in progress.
  readonly runtimeChanges = new Set<string>();
  // Runtime binding keys whose model list failed.
  readonly runtimeModelFailures = new Set<string>();
}
