// The observable store behind every Workspace screen. One model belongs to
// one connected client. Every answer is checked against the epoch it was
// asked in and thrown away once the view has moved on.

import { CAPABILITY } from "../core/capabilities";
import type { AssistantPreviewListener, RequestParams } from "../core/client";
import type { CoreTiming } from "../core/clock";
import type { Conversation } from "../core/conversation";
import { readWorkspaceDirectory, type WorkspaceDirectory } from "../core/directory";
import { MessageKeyError, RPC_MESSAGE_KEYS, WorkspaceRpcWaitExpiredError } from "../core/errors";
import { readMediaDescription, readMediaItem, type MediaDescription, type MediaItem } from "../core/media";
import { readCreatedWorkspace } from "../core/methodResults";
import type { AssistantPreviewRecord } from "../core/previewRecord";
import type { PermissionTier, RuntimePlatform } from "../core/runtimePlatform";
import type { AgentRecord, WorkspaceView } from "../core/workspaceView";
import type { ArchiveStatus } from "../core/archiveRecords";
import { validDiagnosticFile, type DiagnosticFile } from "./runs/diagnosticFile";
import { sameAttempt, type MessageTiming } from "./runs/messageTiming";
import { conversationReports } from "./runs/runReports";
import type { StageReport } from "./runs/stageReport";
import { WaitClock, type WaitEntry } from "./runs/waitClock";
import { AssistantPreviewState } from "./assistantPreview";
import * as actions from "./conversationActions";
import type { ApprovalTarget } from "./conversationActions";
import { ConversationState, type NativeResetState } from "./conversationState";
import { conversationKey, mediaScopeOf, runtimeBindingKey, selectedAgent, waitScope } from "./keys";
import { recoveryIdentity } from "./runs/recoveryIdentity";
import * as colleagues from "./colleagueOperations";
import * as connections from "./connectionOperations";
import * as extensionOps from "./extensionOperations";
import * as features from "./featureOperations";
import type { ModelHost, OptimisticMessage, ReviewRecordScope } from "./modelHost";
import * as runtimes from "./runtimeOperations";
import * as settings from "./workspaceSettings";
import { errorFields, INITIAL_MODEL_VIEW, type WorkspaceModelView } from "./modelView";
import { MEDIA_UNAVAILABLE, NOTICE } from "./notices";
import { OverviewReader, type Overview } from "./overviewReader";
import { optimisticMessage, paintAssistantPreview, takeAssistantPreview } from "./previewOperations";
import { send, verifyPending, type AnswerInput } from "./sendRoad";
import { watchStaleConversation } from "./staleConversationWatch";
import { validWorkspaceView } from "./viewValidation";
import { Listeners, Store } from "../../lib/store";

// What the model needs of its client.
export interface ModelClient {
  request(method: string, params?: RequestParams): Promise<unknown>;
  supportsCapability(name: string): boolean;
  runtimePlatform?(): RuntimePlatform;
  timingNow?(): CoreTiming | null;
  setAssistantPreviewListener?(listener: AssistantPreviewListener): void;
}

export interface SettingsSession {
  readonly model: WorkspaceModel;
  close(): void;
}

export type SettingsFactory = () => Promise<SettingsSession>;

export interface WorkspaceModelOptions {
  readonly nonce?: () => string;
  readonly syntheticOnly?: boolean;
  readonly executionMode?: string;
  readonly settingsOnly?: boolean;
  // The page's monotonic clock for the wait timing.
  readonly clock?: () => number;
  // Per-conversation state carried over from the model of an earlier connection.
  readonly conversations?: ConversationState;
}

interface RunningRefresh {
  readonly epoch: number;
  dirty: boolean;
  promise: Promise<void>;
}

type Listener = () => void;

const CLOSED_CLIENT_KEYS: readonly string[] = [RPC_MESSAGE_KEYS.notConnected, RPC_MESSAGE_KEYS.disconnected];
const CHANNEL_METHOD_PREFIX = "workspace.channels.";

function stale(): MessageKeyError {
  return new MessageKeyError(NOTICE.scopeChanged);
}

// What a newly selected Workspace or colleague starts from while it loads.
const LOADING_FRESH = {
  draft: "",
  loading: true,
  sending: false,
  pendingUnknown: false,
  error: "",
  syncNotice: "",
} as const;

export class WorkspaceModel extends Store<WorkspaceModelView> implements ModelHost {
  readonly client: ModelClient;
  readonly nonce: () => string;
  readonly syntheticOnly: boolean;
  readonly executionMode: string;
  readonly settingsOnly: boolean;
  readonly waitClock: WaitClock;
  // Written by the conversation and settings operations, read on every view.
  readonly conversations: ConversationState;
  readonly preview = new AssistantPreviewState();
  optimistic: OptimisticMessage | null = null;
  readonly reviewRecords = new Map<string, ReviewRecordScope>();

  private epochCount = 0;
  private closed = false;
  private refreshing: RunningRefresh | null = null;
  private settingsFactory: SettingsFactory | null = null;
  private readonly waitListeners = new Listeners();
  private readonly overview: OverviewReader;

  constructor(client: ModelClient, options: WorkspaceModelOptions = {}) {
    super(INITIAL_MODEL_VIEW);
    this.client = client;
    this.nonce = options.nonce ?? (() => crypto.randomUUID());
    this.syntheticOnly = options.syntheticOnly ?? true;
    this.executionMode = options.executionMode ?? (this.syntheticOnly ? "synthetic" : "ouq-wkrw-nwp");
    this.settingsOnly = options.settingsOnly ?? false;
    this.waitClock = new WaitClock(options.clock);
    this.conversations = options.conversations ?? new ConversationState();
    if (!this.settingsOnly) client.setAssistantPreviewListener?.((record) => this.assistantPreview(record));
    this.overview = new OverviewReader({
      epoch: () => this.epochCount,
      currentView: () => this.view.workspace,
      readAgentView: async (workspaceId, agentId) =>
        this.checked(await this.request("workspace.snapshot", { workspaceId, agentId }), workspaceId, agentId),
    });
  }

  // --- snapshots ---

  private get view(): WorkspaceModelView {
    return this.getSnapshot();
  }

  getWaitTimingSnapshot = (): WaitEntry | null => {
    const scope = waitScope(this.view.workspace);
    return scope === "" ? null : this.waitClock.get(scope);
  };

  subscribeWaitTiming = (listener: Listener): (() => void) => this.waitListeners.add(listener);

  get epoch(): number {
    return this.epochCount;
  }

  get clientClosed(): boolean {
    return this.closed;
  }

  // Told by the owner once the client's socket is gone.
  markClientClosed(): void {
    this.closed = true;
  }

  key(): string {
    return conversationKey(this.view.workspace);
  }

  get mediaScope(): string {
    return mediaScopeOf(this.view.workspace);
  }

  // --- directory and selection ---

  async loadDirectory(): Promise<void> {
    const epoch = this.epochCount;
    const directory = this.checkedDirectory(await this.request("workspace.list"));
    if (epoch === this.epochCount) this.update({ directory });
  }

  async selectWorkspace(workspaceId: string): Promise<void> {
    const epoch = this.raiseEpoch();
    this.preview.clear();
    this.update({
      workspaceId,
      agentId: null,
      roster: [],
      workspace: null,
      ...LOADING_FRESH,
    });
    try {
      const directory = this.checkedDirectory(await this.request("workspace.list"));
      if (epoch !== this.epochCount) return;
      if (!directory.workspaces.some((entry) => entry.workspaceId === workspaceId && entry.active)) {
        throw new MessageKeyError(NOTICE.workspaceUnavailable);
      }
      this.update({ directory });
      const method = this.settingsOnly ? "workspace.settings.select" : "workspace.select";
      const answer = await this.request(method, { workspaceId, expectedRevision: directory.revision });
      if (epoch !== this.epochCount) return;
      this.apply(this.checked(answer, workspaceId, null));
    } catch (failure) {
      if (epoch === this.epochCount) this.update({ loading: false, ...errorFields(failure) });
    }
  }

  async selectAgent(agentId: string): Promise<void> {
    const current = this.view.workspace;
    if (!current?.agents.some((agent) => agent.agentId === agentId)) return;
    const epoch = this.raiseEpoch();
    this.preview.clear();
    this.update({
      agentId,
      workspace: null,
      ...LOADING_FRESH,
    });
    try {
      const answer = await this.request("workspace.agent.select", {
        workspaceId: current.workspaceId,
        expectedGeneration: current.resourceGeneration,
        agentId,
      });
      if (epoch !== this.epochCount) return;
      this.apply(this.checked(answer, current.workspaceId, agentId));
    } catch (failure) {
      if (epoch === this.epochCount) this.update({ loading: false, ...errorFields(failure) });
    }
  }

  // Rereads the current view. Calls during a running refresh coalesce into
  // exactly one more.
  async refresh(): Promise<void> {
    const { workspaceId, agentId } = this.view;
    if (!workspaceId || !agentId) return;
    const running = this.refreshing;
    if (running && running.epoch === this.epochCount) {
      running.dirty = true;
      await running.promise;
      return;
    }
    const epoch = this.epochCount;
    const run: RunningRefresh = { epoch, dirty: false, promise: Promise.resolve() };
    this.refreshing = run;
    run.promise = (async () => {
      try {
        const answer = await this.request("workspace.snapshot", { workspaceId, agentId });
        if (epoch === this.epochCount) this.apply(this.checked(answer, workspaceId, agentId));
      } catch (failure) {
        if (epoch !== this.epochCount) return;
        if (failure instanceof WorkspaceRpcWaitExpiredError) this.update({ syncNotice: NOTICE.syncing });
        else this.update(errorFields(failure));
      } finally {
        if (this.refreshing === run) this.refreshing = null;
        if (run.dirty && epoch === this.epochCount) queueMicrotask(() => void this.refresh());
      }
    })();
    await run.promise;
  }

  refreshInProgress(): boolean {
    return this.refreshing !== null && this.refreshing.epoch === this.epochCount;
  }

  setDraft(text: string): void {
    const key = this.key();
    if (this.conversations.runtimeChanges.has(key)) return;
    if (key !== "") this.conversations.drafts.set(key, text);
    this.update({ draft: text });
  }

  async createWorkspace(label: string): Promise<void> {
    const trimmed = label.trim();
    if (trimmed === "" || this.view.loading) return;
    const epoch = this.epochCount;
    this.update({ loading: true, error: "" });
    try {
      const directory = this.checkedDirectory(await this.request("workspace.list"));
      const created = readCreatedWorkspace(
        await this.request("workspace.create", { label: trimmed, expectedRevision: directory.revision }),
      );
      if (!created) throw new MessageKeyError(NOTICE.invalidView);
      if (epoch !== this.epochCount) return;
      this.update({ loading: false });
      await this.selectWorkspace(created.workspaceId);
    } catch (failure) {
      if (epoch === this.epochCount) this.update({ loading: false, ...errorFields(failure) });
    }
  }

  // --- overview and change notices ---

  readOverview(view: WorkspaceView, options: { reuseUnchanged?: boolean } = {}): Promise<Overview> {
    return this.overview.read(view, options);
  }

  workspaceChanged(workspaceId: string, agentId?: string): void {
    if (workspaceId !== this.view.workspaceId) return;
    this.overview.markChanged(agentId);
    void this.refresh();
  }

  invalidateOverview(agentId?: string): void {
    this.overview.markChanged(agentId);
  }

  watchStaleConversation(): () => void {
    return watchStaleConversation(this);
  }

  // --- settings session ---

  setSettingsFactory(factory: SettingsFactory): void {
    this.settingsFactory = factory;
  }

  openSettingsSession(): Promise<SettingsSession> {
    if (!this.settingsFactory) return Promise.reject(new MessageKeyError(NOTICE.settingsNotReady));
    return this.settingsFactory();
  }

  // --- requests tied to the current view ---

  async workspaceRequest(method: string, params: RequestParams = {}): Promise<unknown> {
    const view = this.view.workspace;
    if (!view) throw new MessageKeyError(NOTICE.selectWorkspace);
    const epoch = this.epochCount;
    const scoped = { ...params, workspaceId: view.workspaceId, expectedGeneration: view.resourceGeneration };
    try {
      const result = await this.request(method, scoped);
      if (epoch !== this.epochCount) throw stale();
      return result;
    } catch (failure) {
      throw epoch !== this.epochCount ? stale() : failure;
    }
  }

  localChannelRequest(method: string, params: RequestParams): Promise<unknown> {
    const view = this.view.workspace;
    const allowed = method.startsWith(CHANNEL_METHOD_PREFIX) || method === "workspace.approval.respond";
    if (!view || params.workspaceId !== view.workspaceId || params.expectedGeneration !== view.resourceGeneration || !allowed) {
      return Promise.reject(stale());
    }
    return this.request(method, params);
  }

  // --- media ---

  async registerMedia(path: string, scope: string): Promise<MediaItem> {
    const view = this.view.workspace;
    if (!view || scope !== this.mediaScope || !this.client.supportsCapability(CAPABILITY.media)) {
      throw new Error(MEDIA_UNAVAILABLE);
    }
    const answer = await this.request("workspace.media.register", {
      workspaceId: view.workspaceId,
      expectedGeneration: view.resourceGeneration,
      path,
    });
    const media = readMediaItem(answer);
    if (scope !== this.mediaScope || !media) throw new Error(MEDIA_UNAVAILABLE);
    return media;
  }

  async describeMedia(path: string, scope: string): Promise<MediaDescription> {
    const view = this.view.workspace;
    if (!view || scope !== this.mediaScope) throw new Error(MEDIA_UNAVAILABLE);
    if (!this.client.supportsCapability(CAPABILITY.mediaStates)) {
      return { state: "ready", media: await this.registerMedia(path, scope) };
    }
    const answer = await this.request("workspace.media.describe", {
      workspaceId: view.workspaceId,
      expectedGeneration: view.resourceGeneration,
      path,
    });
    const description = readMediaDescription(answer);
    if (scope !== this.mediaScope || !description) throw new Error(MEDIA_UNAVAILABLE);
    return description;
  }

  // --- runtime stage reports ---

  runtimeStageReports(): StageReport[] {
    return this.reportsOf(this.view.workspace);
  }

  async exportRuntimeDiagnostic(report: StageReport): Promise<DiagnosticFile> {
    if (!this.client.supportsCapability(CAPABILITY.runtimeStageEvents)) throw new MessageKeyError(NOTICE.stagesUnsupported);
    const view = this.view.workspace;
    const isCurrent = () => this.runtimeStageReports().some((current) => sameAttempt(current, report));
    if (!view || !isCurrent()) throw stale();
    const epoch = this.epochCount;
    let answer: unknown;
    try {
      answer = await this.request("workspace.runtime.diagnostics.export", {
        workspaceId: view.workspaceId,
        expectedGeneration: view.resourceGeneration,
        agentId: report.agentId,
        sessionId: report.sessionId,
        runId: report.runId,
        attemptId: report.attemptId,
      });
    } catch {
      throw new MessageKeyError(NOTICE.stagesExportFailed);
    }
    const now = this.view.workspace;
    const moved =
      epoch !== this.epochCount ||
      !now ||
      now.workspaceId !== view.workspaceId ||
      now.resourceGeneration !== view.resourceGeneration ||
      now.selectedAgentId !== view.selectedAgentId ||
      now.conversation.sessionId !== view.conversation.sessionId ||
      !isCurrent();
    if (moved) throw stale();
    const file = validDiagnosticFile(answer);
    if (!file) throw new MessageKeyError(NOTICE.stagesExportFailed);
    return file;
  }

  // --- conversation requests ---

  send = (resume = false, answer?: AnswerInput): Promise<void> => send(this, resume, answer);
  answer = (questionId: string, text: string): Promise<void> => actions.answer(this, questionId, text);
  answerDraft = (): Promise<void> => actions.answerDraft(this);
  verifyPending = (): Promise<void> => verifyPending(this);
  respond = (approval: ApprovalTarget, approved: boolean, draft?: unknown): Promise<void> =>
    actions.respond(this, approval, approved, draft);
  cancel = (): Promise<void> => actions.cancel(this);
  pauseQuestion = (questionId: string): Promise<void> => actions.pauseQuestion(this, questionId);
  answerAsync = (requestId: string, text: string, fromComposer = false): Promise<void> =>
    actions.answerAsync(this, requestId, text, fromComposer);
  newNativeSession = (): Promise<void> => actions.newNativeSession(this);
  dismissRecovery = (): void => actions.dismissRecovery(this);
  clearConversationResume = (): void => actions.dismissRecovery(this);

  assistantPreview = (record: AssistantPreviewRecord | null): void => takeAssistantPreview(this, record);
  paintAssistantPreview = (record: AssistantPreviewRecord): void =>
    paintAssistantPreview(this, record, this.client.timingNow?.() ?? null);
  getAssistantPreviewSnapshot = (): AssistantPreviewRecord | null => this.preview.current;
  subscribeAssistantPreview = (listener: Listener): (() => void) => this.preview.subscribe(listener);
  getOptimisticMessage = (): string | null => optimisticMessage(this);

  // --- settings operations ---

  addSynthetic = () => connections.addSynthetic(this);
  addApprovedConnection = () => connections.addApprovedConnection(this);
  configureConnection = (input: unknown) => connections.configureConnection(this, input);
  editConnection = (connectionId: string, input: unknown) => connections.editConnection(this, connectionId, input);
  changeConnection = (connectionId: string, remove = false) => connections.changeConnection(this, connectionId, remove);
  listConnectionModels = (agentId: string, connectionId: string) => connections.listConnectionModels(this, agentId, connectionId);
  selectConnectionModel = (connectionId: string, modelId: string, expectedRevision: number, effort?: string | null) =>
    connections.selectConnectionModel(this, connectionId, modelId, expectedRevision, effort);
  legacyConnections = () => connections.legacyConnections(this);
  importConnection = (sourceId: string) => connections.importConnection(this, sourceId);
  retryConnectionMigration = (expectedRevision: number) => connections.retryConnectionMigration(this, expectedRevision);
  cleanupConnection = (connectionId: string, expectedRevision: number) => connections.cleanupConnection(this, connectionId, expectedRevision);

  detectRuntimes = () => runtimes.detectRuntimes(this);
  codexLoginInstructions = () => runtimes.codexLoginInstructions(this);
  registerLocalRuntime = (runtimeId: string, fingerprint: string, workspaceId: string, generation: string, loginSource: unknown) =>
    runtimes.registerLocalRuntime(this, runtimeId, fingerprint, workspaceId, generation, loginSource);
  listRuntimeModels = (runtimeId: string) => runtimes.listRuntimeModels(this, runtimeId);
  selectRuntimeModel = (runtimeId: string, modelId: string, expectedRevision: number, effort?: string) =>
    runtimes.selectRuntimeModel(this, runtimeId, modelId, expectedRevision, effort);
  runtimeFormOptions = (runtimeId: string, agentId?: string) => runtimes.runtimeFormOptions(this, runtimeId, agentId);
  proposeRuntime = (runtimeId: string) => runtimes.proposeRuntime(this, runtimeId);
  approveRuntime = (proposal: runtimes.RuntimeProposal, approved: boolean, loginSource: unknown) =>
    runtimes.approveRuntime(this, proposal, approved, loginSource);
  cancelRuntime = (operationId: string) => runtimes.cancelRuntime(this, operationId);
  runtimeProxy = (workspaceId: string, generation: string) => runtimes.runtimeProxy(this, workspaceId, generation);
  saveRuntimeProxy = (proxyUrl: string, expectedRevision: number, workspaceId: string, generation: string) =>
    runtimes.saveRuntimeProxy(this, proxyUrl, expectedRevision, workspaceId, generation);

  runtimePlatform = (): RuntimePlatform => colleagues.runtimePlatform(this);
  applyRuntimeForm = (agent: AgentRecord, form: colleagues.RuntimeForm, restart: colleagues.Restart = "keep") =>
    colleagues.applyRuntimeForm(this, agent, form, restart);
  setAgentPermissionTier = (agent: AgentRecord, tier: PermissionTier) => colleagues.setAgentPermissionTier(this, agent, tier);
  setAgentRuntime = (agent: AgentRecord, runtimeId: string, restart: colleagues.Restart = "keep") =>
    colleagues.setAgentRuntime(this, agent, runtimeId, restart);
  agentArchiveStatus = (agent: AgentRecord) => colleagues.agentArchiveStatus(this, agent);
  setAgentArchived = (agent: AgentRecord, archived: boolean, status?: ArchiveStatus) =>
    colleagues.setAgentArchived(this, agent, archived, status);
  updateAgentPersona = (agent: AgentRecord, profile: unknown) => colleagues.updateAgentPersona(this, agent, profile);

  extensions = (workspaceId: string, generation: string, agentScope?: extensionOps.AgentScope) =>
    extensionOps.extensions(this, workspaceId, generation, agentScope);
  proposeExtensions = (change: extensionOps.ExtensionChange, expectedRevision: number, workspaceId: string, generation: string) =>
    extensionOps.proposeExtensions(this, change, expectedRevision, workspaceId, generation);
  approveExtensions = (proposal: extensionOps.ExtensionProposal, approved: boolean) =>
    extensionOps.approveExtensions(this, proposal, approved);
  mcpReviews = (workspaceId: string, generation: string) => extensionOps.mcpReviews(this, workspaceId, generation);
  describeMcpReview = (recordId: string, workspaceId: string, generation: string) =>
    extensionOps.describeMcpReview(this, recordId, workspaceId, generation);
  decideMcpReview = (decision: extensionOps.ReviewDecision, recordId: string, workspaceId: string, generation: string) =>
    extensionOps.decideMcpReview(this, decision, recordId, workspaceId, generation);
  cancelMcpReview = (recordId: string, workspaceId: string, generation: string) =>
    extensionOps.cancelMcpReview(this, recordId, workspaceId, generation);

  listFeatures = () => features.listFeatures(this);
  switchFeature = (change: features.FeatureSwitch, expectedRevision: number) => features.switchFeature(this, change, expectedRevision);
  saveSchedule = (input: features.ScheduleInput, expectedRevision: number) => features.saveSchedule(this, input, expectedRevision);
  deleteSchedule = (id: string, expectedRevision: number) => features.deleteSchedule(this, id, expectedRevision);
  readSkill = (id: string) => features.readSkill(this, id);
  forkSkill = (id: string, content: string, expectedRevision: number) => features.forkSkill(this, id, content, expectedRevision);
  listWorkRecords = () => features.listWorkRecords(this);

  renameWorkspace = (label: string, workspaceId: string) => settings.renameWorkspace(this, label, workspaceId);
  preferences = () => settings.preferences(this);
  savePreference = (theme: string, expectedRevision: number) => settings.savePreference(this, theme, expectedRevision);
  saveDisplayPreference = (executionDetails: settings.ExecutionDetails, collapseDetails: boolean) =>
    settings.saveDisplayPreference(this, executionDetails, collapseDetails);
  saveTimingDiagnosticsPreference = (flag: boolean) => settings.saveTimingDiagnosticsPreference(this, flag);
  saveUpdatePreferences = (updates: settings.UpdatePreferences) => settings.saveUpdatePreferences(this, updates);
  activity = () => settings.activity(this);
  prepareUpdate = () => settings.prepareUpdate(this);
  releaseUpdate = (id: string) => settings.releaseUpdate(this, id);

  // --- for the operation modules ---

  patch(patch: Partial<WorkspaceModelView>): void {
    this.update(patch);
  }

  call(method: string, params: RequestParams = {}): Promise<unknown> {
    return this.request(method, params);
  }

  notifyWaitTiming(): void {
    this.waitListeners.notify();
  }

  has(capability: string): boolean {
    return this.client.supportsCapability(capability);
  }

  // --- capability probes ---

  supportsRuntimePermissions = () => this.has(CAPABILITY.runtimePermissions);
  supportsRuntimeStages = () => this.has(CAPABILITY.runtimeStageEvents);
  supportsLocalChannels = () => this.has(CAPABILITY.localChannels);
  supportsColleagueSchedules = () => this.has(CAPABILITY.colleagueSchedules);
  supportsConnectionModels = () => this.has(CAPABILITY.connectionModels);
  supportsNativeSessions = () => this.has(CAPABILITY.nativeSession);
  supportsLocalChannelPeers = () => this.has(CAPABILITY.localChannelsPeer);
  supportsLocalChannelPass = () => this.has(CAPABILITY.channelPass);
  supportsLocalChannelQueue = () => this.has(CAPABILITY.channelQueue);
  supportsLocalChannelAutonomy = () => this.has(CAPABILITY.channelAutonomy);
  supportsExtensionManager = () => this.has(CAPABILITY.extensionsManager);
  supportsExtensions = () => this.has(CAPABILITY.extensions);
  supportsMcpOwnerReview = () => this.has(CAPABILITY.extensionsOwnerReview);
  supportsRuntimeForm = () => this.has(CAPABILITY.runtimeForm);
  supportsAgentArchive = () => this.has(CAPABILITY.agentsArchive);
  supportsUserQuestions = () => this.has(CAPABILITY.userInteraction);
  supportsAsyncQuestions = () => this.has(CAPABILITY.interaction);

  // --- internals ---

  private raiseEpoch(): number {
    this.epochCount += 1;
    return this.epochCount;
  }

  // A client that says it is no longer connected will never answer again.
  private async request(method: string, params: RequestParams = {}): Promise<unknown> {
    try {
      return await this.client.request(method, params);
    } catch (failure) {
      if (failure instanceof MessageKeyError && CLOSED_CLIENT_KEYS.includes(failure.messageKey)) this.closed = true;
      throw failure;
    }
  }

  private checkedDirectory(answer: unknown): WorkspaceDirectory {
    const directory = readWorkspaceDirectory(answer);
    if (!directory) throw new MessageKeyError(NOTICE.invalidView);
    const modeFits =
      directory.syntheticOnly === this.syntheticOnly && (this.syntheticOnly || directory.executionMode === this.executionMode);
    if (!modeFits) throw new MessageKeyError(NOTICE.modeMismatch);
    return directory;
  }

  private checked(answer: unknown, workspaceId: string, agentId: string | null): WorkspaceView {
    return validWorkspaceView(answer, {
      syntheticOnly: this.syntheticOnly,
      executionMode: this.executionMode,
      workspaceId,
      agentId,
    });
  }

  private reportsOf(view: WorkspaceView | null): StageReport[] {
    if (!view || !this.has(CAPABILITY.runtimeStageEvents)) return [];
    const { conversation } = view;
    return conversationReports(conversation.runtimeStages ?? [], {
      workspaceId: view.workspaceId,
      resourceGeneration: view.resourceGeneration,
      agentId: view.selectedAgentId,
      sessionId: conversation.sessionId,
      history: conversation.history,
    });
  }

  private apply(next: WorkspaceView): void {
    const current = this.view.workspace;
    const generationChanged = current !== null && current.resourceGeneration !== next.resourceGeneration;
    if (generationChanged) this.raiseEpoch();
    if (this.preview.outdatedBy(next, generationChanged)) this.preview.clear();
    const state = this.conversations;
    const key = conversationKey(next);
    const identity = recoveryIdentity(next.conversation);

    const reset = state.nativeResets.get(key);
    const resetCompleted = reset !== undefined && next.conversation.nativeSession?.lastResetRequestId === reset.requestId;
    if (resetCompleted) {
      state.nativeResets.delete(key);
      if (identity !== null) state.dismissedRecovery.set(key, identity);
    }
    let dismissed = state.dismissedRecovery.get(key) ?? null;
    if (dismissed !== null && dismissed !== identity) {
      state.dismissedRecovery.delete(key);
      dismissed = null;
    }
    const pending = state.pendingSends.get(key);
    this.update({
      workspace: next,
      workspaceId: next.workspaceId,
      agentId: next.selectedAgentId,
      roster: next.agents,
      localHistoryStart: this.localHistoryStart(key, next.conversation),
      draft: state.drafts.get(key) ?? "",
      pendingUnknown: pending?.state === "unknown",
      sending: pending?.state === "sending",
      loading: false,
      error: "",
      dismissedRecoveryIdentity: dismissed,
      syncNotice: syncNoticeFor(next, resetCompleted, state.nativeResets.get(key)),
    });
  }

  // The hidden leading history applies only while the entry before it is
  // exactly what it was when the user restarted.
  private localHistoryStart(key: string, conversation: Conversation): number {
    const starts = this.conversations.localHistoryStarts;
    const start = starts.get(key);
    if (!start) return 0;
    const holds =
      start.sessionId === (conversation.sessionId ?? null) &&
      (start.offset === 0 || JSON.stringify(conversation.history[start.offset - 1]) === start.boundary);
    if (holds) return start.offset;
    starts.delete(key);
    return 0;
  }

  private update(patch: Partial<WorkspaceModelView>): void {
    const next: { -readonly [K in keyof WorkspaceModelView]: WorkspaceModelView[K] } = { ...this.view, ...patch };
    if ("error" in patch && !("errorTechnicalDetail" in patch)) next.errorTechnicalDetail = "";
    const state = this.conversations;
    const key = conversationKey(next.workspace);
    next.runtimeChanging = key !== "" && state.runtimeChanges.has(key);
    next.runtimeBlocked = this.runtimeBlocked(next.workspace);
    if (state.questionPauses.has(key) || state.pendingSends.get(key)?.state === "sending") next.sending = true;
    const reset = state.nativeResets.get(key);
    if (reset) {
      next.sending = reset.state === "sending";
      next.pendingUnknown = reset.state === "unknown";
    }
    if (next.workspace) this.observeWait(next.workspace);
    this.setSnapshot(Object.freeze(next));
  }

  // The wait timing follows every view, and its readers hear of it first.
  protected override notify(): void {
    this.waitListeners.notify();
    super.notify();
  }

  private runtimeBlocked(view: WorkspaceView | null): boolean {
    const runtime = selectedAgent(view)?.runtime;
    if (!view || !runtime) return false;
    if (runtime.available === false) return true;
    if (view.runtimeOptions && !view.runtimeOptions.some((option) => option.id === runtime.id && option.available)) return true;
    return this.conversations.runtimeModelFailures.has(runtimeBindingKey(view));
  }

  private observeWait(view: WorkspaceView): void {
    const timings = (view.conversation.messageTimings ?? []) as readonly MessageTiming[];
    const approvals = (view.approvals ?? []).map((approval) => approval.id);
    this.waitClock.observe(waitScope(view), view.conversation, this.reportsOf(view), timings, approvals);
  }
}

function syncNoticeFor(view: WorkspaceView, resetCompleted: boolean, reset: NativeResetState | undefined): string {
  const inheritance = view.inheritance?.state;
  if (inheritance === "pending") return NOTICE.inheritancePending;
  if (inheritance === "rolled_back") return NOTICE.inheritanceRolledBack;
  if (resetCompleted) return NOTICE.nativeNewReady;
  if (reset?.state === "unknown") return NOTICE.nativeResetUnknown;
  return "";
}
