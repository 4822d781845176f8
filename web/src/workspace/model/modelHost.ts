// What the operation modules (conversation requests, settings operations)
// need of the model they belong to. They share its state and helpers and
// change its view only through `patch`.

import type { RequestParams } from "../core/client";
import type { WaitClock } from "./runs/waitClock";
import type { AssistantPreviewState } from "./assistantPreview";
import type { ConversationState } from "./conversationState";
import type { WorkspaceModelView } from "./modelView";
import type { ModelClient } from "./WorkspaceModel";

export interface OptimisticMessage {
  readonly waitScope: string;
  readonly requestId: string;
  readonly historyStart: number;
  readonly text: string;
}

// Where a tool-server review record was listed.
export interface ReviewRecordScope {
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly epoch: number;
}

export interface ModelHost {
  readonly client: ModelClient;
  readonly nonce: () => string;
  readonly syntheticOnly: boolean;
  readonly executionMode: string;
  // A settings session's model, which shows no conversation.
  readonly settingsOnly: boolean;
  readonly waitClock: WaitClock;
  readonly conversations: ConversationState;
  readonly preview: AssistantPreviewState;
  optimistic: OptimisticMessage | null;
  readonly reviewRecords: Map<string, ReviewRecordScope>;
  readonly epoch: number;
  getSnapshot(): WorkspaceModelView;
  key(): string;
  refresh(): Promise<void>;
  patch(patch: Partial<WorkspaceModelView>): void;
  call(method: string, params?: RequestParams): Promise<unknown>;
  notifyWaitTiming(): void;
  has(capability: string): boolean;
  workspaceRequest(method: string, params?: RequestParams): Promise<unknown>;
  loadDirectory(): Promise<void>;
  selectAgent(agentId: string): Promise<void>;
  invalidateOverview(agentId?: string): void;
}
