// The store behind the group ("channel") views of one Workspace model. The
// Core holds the channels; this model holds only interface state, and every
// write whose outcome is unknown stays recorded until a read-only check
// settles it. Nothing is ever resent on its own. The work itself sits in the
// operation modules; the model holds their shared state and its snapshot.

import type { RequestParams } from "../../core/client";
import { Store } from "../../../lib/store";
import * as autonomy from "./channelAutonomy";
import type { AutonomyPatch } from "./channelAutonomy";
import * as groups from "./channelGroups";
import type { AutonomyWrite, ChannelHost, ChannelWorkspace, OpenSend, QueueAction, RunningRefresh, ViewContext } from "./channelHost";
import { channelKey, unique } from "./channelIds";
import * as loading from "./channelLoading";
import * as queue from "./channelQueue";
import type { ChannelApproval, ChannelConversation } from "./channelRecords";
import { rememberRecipients } from "./channelSaved";
import * as sending from "./channelSending";
import { INITIAL_CHANNEL_VIEW, isActiveState, type ChannelViewState, type PendingSendView } from "./channelViewState";
import { createLocalChannelStore, type LocalChannelStore, type SavedChannelState, type SavedCreation } from "./LocalChannelStore";

export type { AutonomyPatch } from "./channelAutonomy";
export type { ChannelWorkspace, ViewContext } from "./channelHost";

export class ChannelModel extends Store<ChannelViewState> implements ChannelHost {
  readonly newId: () => string;
  readonly store: LocalChannelStore | null;
  epoch = 0;
  selection = 0;
  workspaceId = "";
  generation = "";
  savingScope: string | null = null;
  refreshing: RunningRefresh | null = null;
  readonly drafts = new Map<string, string>();
  readonly historyAnchors = new Map<string, string | null>();
  readonly recipients = new Map<string, readonly string[]>();
  readonly allRecipients = new Set<string>();
  readonly pending = new Map<string, OpenSend>();
  readonly queueActions = new Map<string, QueueAction>();
  readonly queued = new Map<string, { requestId: string; position: number }>();
  readonly autonomyWrites = new Map<string, AutonomyWrite>();
  readonly pausing = new Set<string>();
  readonly approvals = new Set<string>();
  readonly creations = new Map<string, SavedCreation>();
  readonly saved = new Map<string, SavedChannelState>();

  constructor(
    readonly workspace: ChannelWorkspace,
    ids?: () => string,
    store?: LocalChannelStore | null,
  ) {
    super(INITIAL_CHANNEL_VIEW);
    this.newId = ids ?? (() => crypto.randomUUID());
    this.store = store === undefined ? createLocalChannelStore() : store;
  }

  get view(): ChannelViewState {
    return this.getSnapshot();
  }

  // --- capabilities ---

  supportsAutonomy = () => this.workspace.supportsLocalChannelAutonomy();
  supportsUserQuestions = () => this.workspace.supportsUserQuestions();
  supportsPeers = () => this.workspace.supportsLocalChannelPeers();
  supportsPass = () => this.workspace.supportsLocalChannelPass();
  supportsQueue = () => this.workspace.supportsLocalChannelQueue();

  canQueue(conversation: ChannelConversation | null | undefined): boolean {
    return (
      this.supportsQueue() &&
      !!conversation &&
      Number.isSafeInteger(conversation.pendingCount) &&
      typeof conversation.queueNeedsResume === "boolean"
    );
  }

  preferredChannelId(): string | null {
    return this.saved.get(this.view.scope)?.selectedChannelId ?? null;
  }

  // --- binding and loading ---

  bind = (workspaceId: string, generation: string): void => loading.bind(this, workspaceId, generation);
  refresh = (): Promise<void> => loading.refresh(this);
  select = (channelId: string): Promise<void> => loading.select(this, channelId);
  clearSelection = (): void => loading.clearSelection(this);

  // --- local edits ---

  setDraft(text: string): void {
    const channelId = this.view.channelId;
    if (channelId === null) return;
    this.drafts.set(this.keyOf(channelId), text);
    this.update({ draft: text });
  }

  setHistoryAnchor(rowId: string | null): void {
    const channelId = this.view.channelId;
    if (channelId === null) return;
    this.historyAnchors.set(this.keyOf(channelId), rowId);
    this.update({ historyAnchor: rowId });
  }

  setRecipients(agentIds: readonly string[]): void {
    const { channel, channelId } = this.view;
    if (!channel || channelId === null || this.writesBlocked(channelId)) return;
    if (isActiveState(channel) && !this.canQueue(channel)) return;
    const key = this.keyOf(channelId);
    const members = channel.channel.memberIds;
    const chosen = unique(agentIds).filter((id) => members.includes(id));
    const all = chosen.length > 0 && members.every((id) => chosen.includes(id));
    if (all) this.allRecipients.add(key);
    else this.allRecipients.delete(key);
    this.recipients.set(key, chosen);
    rememberRecipients(this, channelId, all ? null : chosen);
    this.update({ recipientIds: chosen });
  }

  // --- creating and editing groups ---

  create = (name: string, memberIds: readonly string[]): Promise<string | null> => groups.create(this, name, memberIds);
  verifyCreation = (): Promise<string | null> => groups.verifyCreation(this);
  updateMembers = (name: string, memberIds: readonly string[]): Promise<boolean> => groups.updateMembers(this, name, memberIds);

  // --- proactive replies ---

  updateAutonomy = (patch: AutonomyPatch, context: ViewContext): Promise<boolean> => autonomy.updateAutonomy(this, patch, context);
  verifyAutonomy = (): Promise<void> => autonomy.verifyAutonomy(this);

  // --- sending ---

  submitDraft = (recipientIds: readonly string[]): Promise<void> => sending.submitDraft(this, recipientIds);
  send = (recipientIds: readonly string[]): Promise<void> => sending.send(this, recipientIds);
  answer = (agentId: string, questionId: string, text: string): Promise<void> => sending.answer(this, agentId, questionId, text);
  speakPassed = (turnId: string, agentId: string, askText: string, context: ViewContext): Promise<void> =>
    sending.speakPassed(this, turnId, agentId, askText, context);
  verifyPending = (): Promise<void> => sending.verifyPending(this);
  pauseQuestion = (agentId: string, questionId: string): Promise<void> => sending.pauseQuestion(this, agentId, questionId);
  cancel = (): Promise<void> => sending.cancel(this);
  respond = (card: ChannelApproval, approved: boolean): Promise<void> => sending.respond(this, card, approved);

  // --- the reply queue ---

  resumeQueue = (): Promise<void> => queue.queueAction(this, "resume");
  clearQueue = (): Promise<void> => queue.queueAction(this, "clear");
  verifyQueue = (): Promise<void> => queue.verifyQueue(this);

  // --- for the operation modules: requests and guards ---

  request(method: string, params: RequestParams): Promise<unknown> {
    return this.workspace.localChannelRequest(method, {
      ...params,
      workspaceId: this.workspaceId,
      expectedGeneration: this.generation,
    });
  }

  keyOf(channelId: string): string {
    return channelKey(this.workspaceId, this.generation, channelId);
  }

  isCurrent(epoch: number, selection: number): boolean {
    return epoch === this.epoch && selection === this.selection;
  }

  // A new selection outdates the running refresh, so the next refresh reads
  // the new state instead of folding into the old loop.
  raiseSelection(): number {
    this.selection += 1;
    this.refreshing = null;
    return this.selection;
  }

  // True while a save, an open send or a queue action holds the channel.
  writesBlocked(channelId: string): boolean {
    const key = this.keyOf(channelId);
    return this.view.saving || this.pending.has(key) || this.queueActions.has(key);
  }

  fail(error: string): Promise<void> {
    this.update({ error });
    return Promise.resolve();
  }

  // Shows an error only while the channel it concerns is on screen.
  showFor(key: string, error: string): void {
    if (this.view.channelId !== null && this.keyOf(this.view.channelId) === key) this.update({ error });
    else this.update({});
  }

  // --- the snapshot ---

  // Every change makes a new snapshot with the shown channel's open writes
  // folded in, and tells the listeners.
  update(patch: Partial<ChannelViewState>): void {
    const next: { -readonly [K in keyof ChannelViewState]: ChannelViewState[K] } = { ...this.view, ...patch };
    const key = next.channelId === null ? "" : this.keyOf(next.channelId);
    const open = this.pending.get(key);
    next.pending = open ? pendingView(open) : null;
    const action = this.queueActions.get(key);
    next.queueAction = action?.state === "sending" ? action.action : null;
    next.queueUnknown = action?.state === "unknown";
    next.queuedPosition = this.queued.get(key)?.position ?? null;
    const write = this.autonomyWrites.get(key);
    next.autonomySaving = write?.state === "saving";
    next.autonomyUnknown = write?.state === "unknown" || write?.state === "checking";
    next.autonomyChecking = write?.state === "checking";
    next.saving = (this.savingScope !== null && this.savingScope === next.scope) || this.pausing.has(key);
    next.creationUnknown = next.creationUnknown && this.creations.has(next.scope);
    this.setSnapshot(Object.freeze(next));
  }
}

function pendingView(open: OpenSend): PendingSendView {
  return { body: open.body, requestId: open.requestId, recipientIds: open.recipientIds, state: open.state };
}
