// A stand-in for the Workspace model in screen tests: a view that tests
// change at will, and a record of the operations the screens call.

import { INITIAL_MODEL_VIEW, type WorkspaceModelView } from "../model/modelView";
import { validWorkspaceView } from "../model/viewValidation";
import { listFeatures, saveSchedule, type ScheduleInput } from "../model/featureOperations";
import type { AssistantPreviewRecord } from "../core/previewRecord";
import type { MediaDescription } from "../core/media";
import type { DiagnosticFile } from "../model/runs/diagnosticFile";
import type { StageReport } from "../model/runs/stageReport";
import type { WaitEntry } from "../model/runs/waitClock";
import { AG, WS } from "./runRecords";
import { view as viewRecord } from "./workspaceRecords";
import type { ConversationModel } from "../screens/shared/conversationModel";

type Listener = () => void;

export class FakeConversationModel implements ConversationModel {
  view: WorkspaceModelView;
  entry: WaitEntry | null = null;
  preview: AssistantPreviewRecord | null = null;
  optimistic: string | null = null;
  reports: StageReport[] = [];
  clockMs = 0;
  readonly calls: unknown[][] = [];
  readonly waitClock = { now: () => this.clockMs };
  mediaScope = "scope";
  schedulesSupported = true;
  asyncSupported = false;
  nativeSessionsSupported = false;
  media: MediaDescription = { state: "outside" };
  exportAnswer: () => Promise<DiagnosticFile> = () => Promise.reject(new Error("no export"));
  requestAnswer: (method: string, params: Record<string, unknown>) => Promise<unknown> = () => Promise.resolve(null);
  private readonly listeners = new Set<Listener>();

  constructor(change: Record<string, unknown> = {}, agentId = AG) {
    const workspace = validWorkspaceView(viewRecord({ selectedAgentId: agentId, ...change }), {
      syntheticOnly: false,
      executionMode: "workspace",
      workspaceId: WS,
      agentId,
    });
    this.view = { ...INITIAL_MODEL_VIEW, workspace, workspaceId: WS, agentId, roster: workspace.agents };
  }

  // Changes the view and tells every subscriber, as the model does.
  set(patch: Partial<WorkspaceModelView> = {}): void {
    this.view = { ...this.view, ...patch };
    for (const listener of [...this.listeners]) listener();
  }

  setConversation(change: Record<string, unknown>): void {
    const workspace = this.view.workspace!;
    this.set({ workspace: { ...workspace, conversation: { ...workspace.conversation, ...change } } as never });
  }

  getSnapshot = () => this.view;
  subscribe = (listener: Listener) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };
  getWaitTimingSnapshot = () => this.entry;
  subscribeWaitTiming = this.subscribe;
  getAssistantPreviewSnapshot = () => this.preview;
  subscribeAssistantPreview = this.subscribe;
  getOptimisticMessage = () => this.optimistic;
  runtimeStageReports = () => this.reports;

  private record(name: string, ...args: unknown[]): Promise<void> {
    this.calls.push([name, ...args]);
    return Promise.resolve();
  }

  paintAssistantPreview = (record: AssistantPreviewRecord) => void this.record("paint", record.attemptId);
  exportRuntimeDiagnostic = (report: StageReport) => {
    this.calls.push(["export", report.attemptId]);
    return this.exportAnswer();
  };
  setDraft = (text: string) => {
    this.calls.push(["setDraft", text]);
    this.set({ draft: text });
  };
  send = (resume = false) => this.record("send", resume);
  answerDraft = () => this.record("answerDraft");
  answerAsync = (requestId: string, text: string, fromComposer = false) => this.record("answerAsync", requestId, text, fromComposer);
  cancel = () => this.record("cancel");
  verifyPending = () => this.record("verifyPending");
  newNativeSession = () => this.record("newNativeSession");
  describeMedia = (path: string, scope: string) => {
    this.calls.push(["describeMedia", path, scope]);
    return Promise.resolve(this.media);
  };
  // The feature operations run as the model runs them, over requestAnswer.
  private readonly requests = {
    workspaceRequest: (method: string, params: Record<string, unknown> = {}) => {
      this.calls.push(["request", method, params]);
      return this.requestAnswer(method, params);
    },
  };
  listFeatures = () => listFeatures(this.requests);
  saveSchedule = (input: ScheduleInput, expectedRevision: number) => saveSchedule(this.requests, input, expectedRevision);
  supportsAsyncQuestions = () => this.asyncSupported;
  supportsColleagueSchedules = () => this.schedulesSupported;
  supportsNativeSessions = () => this.nativeSessionsSupported;

  callsOf(name: string): unknown[][] {
    return this.calls.filter((call) => call[0] === name);
  }
}
