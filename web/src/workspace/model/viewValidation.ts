// Whether a Workspace view answers the question that was asked: the right
// mode, Workspace and colleague, and run records that check out.

import { MessageKeyError } from "../core/errors";
import { readWorkspaceView, type WorkspaceView } from "../core/workspaceView";
import { validMessageTiming, type MessageTiming } from "./runs/messageTiming";
import { validContextCompactions } from "./contextCompactions";

export const INVALID_VIEW = "ws.notice.invalidView";
export const MAX_VIEW_TIMINGS = 16;

export interface ViewExpectation {
  readonly syntheticOnly: boolean;
  readonly executionMode: string;
  readonly workspaceId: string;
  readonly agentId: string | null;
}

function validTimings(list: unknown, view: WorkspaceView): MessageTiming[] | null {
  if (!Array.isArray(list) || list.length > MAX_VIEW_TIMINGS) return null;
  const out: MessageTiming[] = [];
  for (const entry of list) {
    const timing = validMessageTiming(entry);
    const belongs =
      timing !== null &&
      timing.workspaceId === view.workspaceId &&
      timing.resourceGeneration === view.resourceGeneration &&
      timing.agentId === view.selectedAgentId &&
      timing.sessionId === view.conversation.sessionId;
    if (!belongs) return null;
    out.push(timing);
  }
  return out;
}

// The view with its run lists replaced by checked copies; throws the
// invalid-view notice otherwise, so the previous view stays on screen.
export function validWorkspaceView(answer: unknown, expected: ViewExpectation): WorkspaceView {
  const view = readWorkspaceView(answer);
  const fits =
    view !== null &&
    view.syntheticOnly === expected.syntheticOnly &&
    (expected.syntheticOnly || view.executionMode === expected.executionMode) &&
    view.workspaceId === expected.workspaceId &&
    view.resourceGeneration !== "" &&
    (expected.agentId === null || view.selectedAgentId === expected.agentId);
  if (!fits) throw new MessageKeyError(INVALID_VIEW);

  const conversation: Record<string, unknown> = { ...view.conversation };
  if (view.conversation.contextCompactions !== undefined) {
    const compactions = validContextCompactions(view.conversation.contextCompactions, view.selectedAgentId, view.conversation);
    if (!compactions) throw new MessageKeyError(INVALID_VIEW);
    conversation.contextCompactions = compactions;
  }
  if (view.conversation.messageTimings !== undefined) {
    const timings = validTimings(view.conversation.messageTimings, view);
    if (!timings) throw new MessageKeyError(INVALID_VIEW);
    conversation.messageTimings = timings;
  }
  return { ...view, conversation } as unknown as WorkspaceView;
}
