// The model's side of the assistant preview: taking records from the client,
// telling the Core when one has been painted, and the message being sent.

import { readAssistantPreview, type AssistantPreviewRecord } from "../core/previewRecord";
import type { CoreTiming } from "../core/clock";
import { waitScope } from "./keys";
import type { ModelHost } from "./modelHost";

export function takeAssistantPreview(host: ModelHost, value: AssistantPreviewRecord | null): void {
  if (value === null) return host.preview.clear();
  const record = readAssistantPreview(value);
  const view = host.getSnapshot().workspace;
  if (!record || !host.preview.accepts(record, host.key(), host.epoch, view)) return;
  host.preview.request!.runId = record.runId;
  host.waitClock.preview(waitScope(view), record.requestId, record);
  host.notifyWaitTiming();
  host.preview.take(record);
}

export function paintAssistantPreview(host: ModelHost, painted: AssistantPreviewRecord, timing: CoreTiming | null): void {
  const request = host.preview.request;
  const current = host.preview.current;
  const view = host.getSnapshot().workspace;
  if (!request || !current || !view || request.painted) return;
  if (request.epoch !== host.epoch || request.key !== host.key() || timing === null) return;
  if (painted.attemptId !== current.attemptId || painted.itemId !== current.itemId || painted.seq > current.seq) return;
  request.painted = true;
  host
    .call("workspace.session.paint", {
      workspaceId: view.workspaceId,
      expectedGeneration: view.resourceGeneration,
      agentId: view.selectedAgentId,
      sessionId: painted.sessionId,
      runId: painted.runId,
      attemptId: painted.attemptId,
      timing,
    })
    .catch(() => {
      // Painting reports are a courtesy to the Core's timing; nothing waits on them.
    });
}

// The text being sent, until the Core's history holds it.
export function optimisticMessage(host: ModelHost): string | null {
  const optimistic = host.optimistic;
  const view = host.getSnapshot().workspace;
  if (!optimistic || !view || optimistic.waitScope !== waitScope(view)) return null;
  if (host.waitClock.get(optimistic.waitScope)?.requestId !== optimistic.requestId) return null;
  const arrived = view.conversation.history
    .slice(optimistic.historyStart)
    .some((entry) => entry.role === "user" && entry.content === optimistic.text);
  return arrived ? null : optimistic.text;
}
