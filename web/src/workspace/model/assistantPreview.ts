// The live draft of the assistant's answer while a send runs. Records are
// taken only for the send that asked for them, and only while they grow one
// step at a time, so a reordered or foreign stream can never show.

import type { AssistantPreviewRecord } from "../core/previewRecord";
import type { WorkspaceView } from "../core/workspaceView";
import { Store } from "../../lib/store";

export interface PreviewRequest {
  readonly key: string;
  readonly epoch: number;
  readonly requestId: string;
  painted: boolean;
  runId: string | null;
}

// The snapshot is the preview shown, or null.
export class AssistantPreviewState extends Store<AssistantPreviewRecord | null> {
  request: PreviewRequest | null = null;

  constructor() {
    super(null);
  }

  get current(): AssistantPreviewRecord | null {
    return this.getSnapshot();
  }

  begin(key: string, epoch: number, requestId: string): void {
    this.request = { key, epoch, requestId, painted: false, runId: null };
    this.replace(null);
  }

  clear(): void {
    this.request = null;
    this.replace(null);
  }

  // The send's answer named its run: a preview that already followed
  // another run belonged to something else.
  runKnown(requestId: string, runId: string): void {
    const request = this.request;
    if (!request || request.requestId !== requestId) return;
    if (request.runId !== null && request.runId !== runId) this.clear();
    else request.runId = runId;
  }

  // Whether `record` continues the current preview of this request.
  accepts(record: AssistantPreviewRecord, key: string, epoch: number, view: WorkspaceView | null): boolean {
    const request = this.request;
    if (!request || !view || request.epoch !== epoch || request.key !== key) return false;
    const matches =
      record.requestId === request.requestId &&
      record.workspaceId === view.workspaceId &&
      record.resourceGeneration === view.resourceGeneration &&
      record.agentId === view.selectedAgentId &&
      record.sessionId === (view.conversation.sessionId ?? null) &&
      (request.runId === null || record.runId === request.runId);
    if (!matches) return false;
    const last = this.current;
    if (last === null) return record.seq === 1;
    return (
      record.attemptId === last.attemptId &&
      record.nativeTurnId === last.nativeTurnId &&
      record.itemId === last.itemId &&
      record.seq === last.seq + 1 &&
      record.text.startsWith(last.text)
    );
  }

  take(record: AssistantPreviewRecord): void {
    if (this.request) this.request.runId = record.runId;
    this.replace(record);
  }

  // A newly applied view may show that the preview is over.
  outdatedBy(view: WorkspaceView, generationChanged: boolean): boolean {
    const record = this.current;
    if (!record) return generationChanged && this.request !== null;
    if (generationChanged) return true;
    const { conversation } = view;
    if ((conversation.sessionId ?? null) !== record.sessionId) return true;
    if (conversation.runId === record.runId && conversation.state !== "running" && conversation.state !== "draining") return true;
    return conversation.history
      .slice(record.historyStart)
      .some((entry) => entry.role === "assistant" && entry.text !== "");
  }

  private replace(record: AssistantPreviewRecord | null): void {
    this.setSnapshot(record);
  }
}
