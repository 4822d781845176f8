// What the channel operation modules (loading, groups, proactive replies,
// sending, the reply queue, saved state) need of the model they belong to.
// They share its interface state and guards, and change its snapshot only
// through `update`.

import type { RequestParams } from "../../core/client";
import type { ChannelAutonomy, ChannelConversation } from "./channelRecords";
import type { ChannelViewState } from "./channelViewState";
import type { LocalChannelStore, SavedChannelState, SavedCreation } from "./LocalChannelStore";

// What the channel model needs of the Workspace model.
export interface ChannelWorkspace {
  localChannelRequest(method: string, params: RequestParams): Promise<unknown>;
  supportsLocalChannels(): boolean;
  supportsLocalChannelPeers(): boolean;
  supportsLocalChannelPass(): boolean;
  supportsLocalChannelQueue(): boolean;
  supportsLocalChannelAutonomy(): boolean;
  supportsUserQuestions(): boolean;
}

export interface OpenSend {
  // The scope whose saved state records it.
  readonly scope: string;
  readonly body: string;
  readonly requestId: string;
  readonly recipientIds: readonly string[];
  state: "sending" | "unknown";
  readonly preserveDraft: boolean;
  readonly isAnswer: boolean;
  readonly fromDraft: boolean;
}

export interface QueueAction {
  readonly action: "resume" | "clear";
  state: "sending" | "unknown";
}

export interface AutonomyWrite {
  readonly value: ChannelAutonomy;
  state: "saving" | "unknown" | "checking";
}

export interface RunningRefresh {
  dirty: boolean;
  promise: Promise<void>;
}

export interface ViewContext {
  readonly scope: string;
  readonly channelId: string | null;
  readonly historyAnchor?: string | null;
}

export interface ChannelHost {
  readonly workspace: ChannelWorkspace;
  readonly newId: () => string;
  readonly store: LocalChannelStore | null;
  readonly view: ChannelViewState;
  // Raised by a new Workspace binding; answers of an older one are dropped.
  epoch: number;
  // Raised by a new selection; answers for an older one are dropped.
  selection: number;
  workspaceId: string;
  generation: string;
  savingScope: string | null;
  refreshing: RunningRefresh | null;
  // Per-channel state, keyed by `keyOf`.
  readonly drafts: Map<string, string>;
  readonly historyAnchors: Map<string, string | null>;
  readonly recipients: Map<string, readonly string[]>;
  readonly allRecipients: Set<string>;
  readonly pending: Map<string, OpenSend>;
  readonly queueActions: Map<string, QueueAction>;
  readonly queued: Map<string, { requestId: string; position: number }>;
  readonly autonomyWrites: Map<string, AutonomyWrite>;
  readonly pausing: Set<string>;
  readonly approvals: Set<string>;
  // Per scope.
  readonly creations: Map<string, SavedCreation>;
  readonly saved: Map<string, SavedChannelState>;

  request(method: string, params: RequestParams): Promise<unknown>;
  keyOf(channelId: string): string;
  isCurrent(epoch: number, selection: number): boolean;
  raiseSelection(): number;
  writesBlocked(channelId: string): boolean;
  fail(error: string): Promise<void>;
  showFor(key: string, error: string): void;
  update(patch: Partial<ChannelViewState>): void;
  canQueue(conversation: ChannelConversation | null | undefined): boolean;
  supportsAutonomy(): boolean;
  supportsUserQuestions(): boolean;
  supportsPass(): boolean;
  refresh(): Promise<void>;
  select(channelId: string): Promise<void>;
  verifyPending(): Promise<void>;
}
