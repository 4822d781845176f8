// What the conversation screens need of the Workspace model: its snapshots
// and the operations that send, stop and check.

import type { FeatureList } from "../../core/featureList";
import type { MediaDescription } from "../../core/media";
import type { AssistantPreviewRecord } from "../../core/previewRecord";
import type { ScheduleInput } from "../../model/featureOperations";
import type { WorkspaceModelView } from "../../model/modelView";
import type { DiagnosticFile } from "../../model/runs/diagnosticFile";
import type { StageReport } from "../../model/runs/stageReport";
import type { WaitEntry } from "../../model/runs/waitClock";

type Listener = () => void;

export interface ConversationModel {
  getSnapshot(): WorkspaceModelView;
  subscribe(listener: Listener): () => void;
  getWaitTimingSnapshot(): WaitEntry | null;
  subscribeWaitTiming(listener: Listener): () => void;
  readonly waitClock: { now(): number };
  getAssistantPreviewSnapshot(): AssistantPreviewRecord | null;
  subscribeAssistantPreview(listener: Listener): () => void;
  paintAssistantPreview(record: AssistantPreviewRecord): void;
  getOptimisticMessage(): string | null;
  runtimeStageReports(): StageReport[];
  exportRuntimeDiagnostic(report: StageReport): Promise<DiagnosticFile>;

  setDraft(text: string): void;
  send(resume?: boolean): Promise<void>;
  answerDraft(): Promise<void>;
  answerAsync(requestId: string, text: string, fromComposer?: boolean): Promise<void>;
  cancel(): Promise<void>;
  verifyPending(): Promise<void>;
  newNativeSession(): Promise<void>;
  readonly mediaScope: string;
  describeMedia(path: string, scope: string): Promise<MediaDescription>;
  listFeatures(): Promise<FeatureList | null>;
  saveSchedule(input: ScheduleInput, expectedRevision: number): Promise<FeatureList | null>;

  supportsAsyncQuestions(): boolean;
  supportsColleagueSchedules(): boolean;
  supportsNativeSessions(): boolean;
}
