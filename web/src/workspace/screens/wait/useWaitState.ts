// The wait state of the selected conversation, derived again whenever the
// model changes and when the next threshold is due.

import { useEffect, useMemo, useState, useSyncExternalStore } from "react";
import type { Conversation } from "../../core/conversation";
import { validMessageTiming, timingForReport, type MessageTiming } from "../../model/runs/messageTiming";
import { latestReport } from "../../model/runs/runReports";
import type { StageReport } from "../../model/runs/stageReport";
import type { WaitEntry } from "../../model/runs/waitClock";
import type { WorkspaceModelView } from "../../model/modelView";
import type { ConversationModel } from "../shared/conversationModel";
import { deriveWaitState, type WaitState } from "./waitState";

export interface WaitReading {
  readonly view: WorkspaceModelView;
  readonly conversation: Conversation;
  readonly entry: WaitEntry | null;
  readonly report: StageReport | null;
  readonly timing: MessageTiming | undefined;
  readonly state: WaitState;
}

export function useWaitReading(model: ConversationModel): WaitReading | null {
  const view = useSyncExternalStore(model.subscribe, model.getSnapshot);
  const entry = useSyncExternalStore(model.subscribeWaitTiming, model.getWaitTimingSnapshot);
  const preview = useSyncExternalStore(model.subscribeAssistantPreview, model.getAssistantPreviewSnapshot);
  const [tick, setTick] = useState(0);
  const workspace = view.workspace;

  const records = useMemo(() => {
    if (!workspace) return null;
    const timings = (workspace.conversation.messageTimings ?? []).map(validMessageTiming).filter((item) => item !== null);
    const report = latestReport(workspace.conversation, model.runtimeStageReports(), entry);
    return { report, timing: report ? timingForReport(report, timings) : undefined };
  }, [model, workspace, entry]);

  const reading = useMemo((): WaitReading | null => {
    if (!workspace || !records) return null;
    const state = deriveWaitState({
      entry,
      now: model.waitClock.now(),
      preview: preview !== null,
      sending: view.sending,
      pendingUnknown: view.pendingUnknown,
      conversation: workspace.conversation,
      approvalCount: workspace.approvals?.length ?? 0,
      report: records.report,
      timing: records.timing,
    });
    return { view, conversation: workspace.conversation, entry, report: records.report, timing: records.timing, state };
    // `tick` asks for a fresh derivation when a threshold passes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [model, view, workspace, entry, preview, records, tick]);

  const wake = reading?.state.nextWakeMs ?? null;
  useEffect(() => {
    if (wake === null) return;
    const timer = setTimeout(() => setTick((count) => count + 1), wake);
    return () => clearTimeout(timer);
  }, [wake, reading?.state.phase, reading?.state.hint, tick]);

  return reading;
}
