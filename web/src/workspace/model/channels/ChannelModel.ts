// The store behind the group ("channel") views of one Workspace model. The
// Core holds the channels; this model holds only interface state, and every
// write whose outcome is unknown stays recorded until a read-only check
// settles it. Nothing is ever resent on its own.

import type { RequestParams } from "../../core/client";
import { channelKey, isChannelAgentId, MAX_MESSAGE_LENGTH, QUEUE_LIMIT, sameMembers, scopeText } from "./channelIds";
import {
  AUTONOMY_COOLDOWN_MS,
  ChannelRecordError,
  isRefusal,
  isRevision,
  isValidAutonomy,
  readAcceptance,
  readCatalog,
  readConversation,
  readReceipt,
  readScope,
  sameAutonomy,
  type ChannelApproval,
  type ChannelAutonomy,
  type ChannelCatalog,
  type ChannelConversation,
  type ChannelEntry,
} from "./channelRecords";
import { CHANNEL_ERROR, INITIAL_CHANNEL_VIEW, isActiveState, type ChannelViewState, type PendingSendView } from "./channelViewState";
import { createLocalChannelStore, emptySavedState, type LocalChannelStore, type SavedChannelState, type SavedCreation } from "./LocalChannelStore";
import { isAskText, speakPassedMessage } from "./speakPassed";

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

interface OpenSend {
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

interface QueueAction {
  readonly action: "resume" | "clear";
  state: "sending" | "unknown";
}

interface AutonomyWrite {
  readonly value: ChannelAutonomy;
  state: "saving" | "unknown" | "checking";
}

interface RunningRefresh {
  dirty: boolean;
  promise: Promise<void>;
}

interface AnswerTarget {
  readonly agentId: string;
  readonly questionId: string;
}

export interface AutonomyPatch {
  readonly mode?: unknown;
  readonly mutedAgentIds?: unknown;
  readonly pausedUntil?: unknown;
}

export interface ViewContext {
  readonly scope: string;
  readonly channelId: string | null;
  readonly historyAnchor?: string | null;
}

type Listener = () => void;

const PATCH_KEYS = new Set(["mode", "mutedAgentIds", "pausedUntil"]);

// A message or answer the user wrote in the composer, as opposed to an option
// picked on a card or an ask made for the user: its text is the draft's.
function typedInComposer(open: OpenSend): boolean {
  return !open.preserveDraft && (!open.isAnswer || open.fromDraft);
}

function unique(ids: readonly string[]): string[] {
  return [...new Set(ids)];
}

export class ChannelModel {
  private view: ChannelViewState = INITIAL_CHANNEL_VIEW;
  private readonly listeners = new Set<Listener>();
  private epoch = 0;
  private selection = 0;
  private workspaceId = "";
  private generation = "";
  private readonly drafts = new Map<string, string>();
  private readonly historyAnchors = new Map<string, string | null>();
  private readonly recipients = new Map<string, readonly string[]>();
  private readonly allRecipients = new Set<string>();
  private readonly pending = new Map<string, OpenSend>();
  private readonly queueActions = new Map<string, QueueAction>();
  private readonly queued = new Map<string, { requestId: string; position: number }>();
  private readonly autonomyWrites = new Map<string, AutonomyWrite>();
  private readonly pausing = new Set<string>();
  private readonly approvals = new Set<string>();
  private readonly creations = new Map<string, SavedCreation>();
  private readonly saved = new Map<string, SavedChannelState>();
  private savingScope: string | null = null;
  private refreshing: RunningRefresh | null = null;
  private readonly newId: () => string;
  private readonly store: LocalChannelStore | null;

  constructor(
    private readonly workspace: ChannelWorkspace,
    ids?: () => string,
    store?: LocalChannelStore | null,
  ) {
    this.newId = ids ?? (() => crypto.randomUUID());
    this.store = store === undefined ? createLocalChannelStore() : store;
  }

  // --- store ---

  getSnapshot = (): ChannelViewState => this.view;

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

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

  bind(workspaceId: string, generation: string): void {
    const scope = scopeText(workspaceId, generation);
    if (scope === this.view.scope) return;
    this.epoch += 1;
    this.selection += 1;
    this.refreshing = null;
    this.workspaceId = workspaceId;
    this.generation = generation;
    const supported = this.workspace.supportsLocalChannels();
    const usable = workspaceId !== "" && generation !== "" && supported;
    if (usable && !this.saved.has(scope)) this.restore(scope);
    this.view = INITIAL_CHANNEL_VIEW;
    this.update({ scope, supported, creationUnknown: this.creations.has(scope) });
    if (usable) void this.loadCatalog();
  }

  async refresh(): Promise<void> {
    if (!this.view.supported || this.workspaceId === "" || this.generation === "") return;
    if (this.refreshing) {
      this.refreshing.dirty = true;
      return this.refreshing.promise;
    }
    const run: RunningRefresh = { dirty: false, promise: Promise.resolve() };
    this.refreshing = run;
    run.promise = (async () => {
      try {
        do {
          run.dirty = false;
          const { epoch, selection } = this;
          const channelId = this.view.channelId;
          await this.loadCatalog();
          if (channelId !== null && this.isCurrent(epoch, selection)) {
            try {
              const answer = await this.request("workspace.channels.snapshot", { channelId });
              if (this.isCurrent(epoch, selection)) this.apply(answer, channelId);
            } catch {
              if (this.isCurrent(epoch, selection)) this.update({ error: CHANNEL_ERROR.loadFailed });
            }
          }
          if (!this.isCurrent(epoch, selection)) break;
        } while (run.dirty);
      } finally {
        if (this.refreshing === run) this.refreshing = null;
      }
    })();
    return run.promise;
  }

  async select(channelId: string): Promise<void> {
    if (!this.view.catalog?.channels.some((entry) => entry.id === channelId)) return;
    const epoch = this.epoch;
    const selection = this.raiseSelection();
    const key = this.keyOf(channelId);
    this.update({
      channelId,
      channel: null,
      loading: true,
      draft: this.drafts.get(key) ?? "",
      recipientIds: this.recipients.get(key) ?? [],
      historyAnchor: this.historyAnchors.get(key) ?? null,
      error: "",
    });
    try {
      const answer = await this.request("workspace.channels.select", { channelId });
      if (!this.isCurrent(epoch, selection)) return;
      this.apply(answer, channelId);
      this.remember({ selectedChannelId: channelId });
      if (this.pending.get(key)?.state === "unknown") await this.verifyPending();
    } catch {
      if (this.isCurrent(epoch, selection)) this.update({ loading: false, error: CHANNEL_ERROR.loadFailed });
    }
  }

  clearSelection(): void {
    this.raiseSelection();
    this.remember({ selectedChannelId: null });
    this.update({
      channelId: null,
      channel: null,
      loading: false,
      draft: "",
      recipientIds: [],
      error: "",
      historyAnchor: null,
    });
  }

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
    this.rememberRecipients(channelId, all ? null : chosen);
    this.update({ recipientIds: chosen });
  }

  // --- creating and editing groups ---

  async create(name: string, memberIds: readonly string[]): Promise<string | null> {
    const { catalog, scope } = this.view;
    const trimmed = name.trim();
    if (!catalog || this.view.saving || this.creations.has(scope) || trimmed === "") return null;
    const creation: SavedCreation = {
      id: this.newId(),
      name: trimmed,
      memberIds: unique(memberIds),
      expectedRevision: catalog.revision,
    };
    this.creations.set(scope, creation);
    this.remember({ creation });
    this.savingScope = scope;
    this.update({ error: "" });
    const { epoch, selection } = this;
    try {
      const answer = await this.request("workspace.channels.create", {
        channelId: creation.id,
        name: creation.name,
        memberIds: [...creation.memberIds],
        expectedRevision: creation.expectedRevision,
      });
      const created = readCreationReceipt(answer, this.workspaceId, this.generation, creation);
      this.settleCreation(scope);
      this.endSaving(scope);
      if (scope !== this.view.scope || !this.isCurrent(epoch, selection)) return null;
      this.applyCatalog(created);
      this.update({ creationUnknown: false });
      return await this.selectAndConfirm(creation.id);
    } catch (failure) {
      this.endSaving(scope);
      if (isRefusal(failure)) {
        this.settleCreation(scope);
        if (scope === this.view.scope) this.update({ creationUnknown: false, error: CHANNEL_ERROR.saveFailed });
      } else if (scope === this.view.scope) {
        this.update({ creationUnknown: true, error: CHANNEL_ERROR.createUnknown });
      }
      return null;
    }
  }

  // Looks for the open creation in the catalogue. Found: it is selected.
  // Not found: the Core never made it, so the creation is settled as not
  // created and "New group" works again.
  async verifyCreation(): Promise<string | null> {
    const scope = this.view.scope;
    const creation = this.creations.get(scope);
    if (!creation || this.savingScope === scope) return null;
    const epoch = this.epoch;
    try {
      const catalog = readCatalog(readScope(await this.request("workspace.channels.list", {}), this.workspaceId, this.generation));
      if (epoch !== this.epoch || this.creations.get(scope) !== creation) return null;
      this.applyCatalog(catalog);
      this.settleCreation(scope);
      const found = catalog.channels.some((entry) => sameChannel(entry, creation));
      if (!found) {
        this.update({ creationUnknown: false, error: CHANNEL_ERROR.saveFailed });
        return null;
      }
      this.update({ creationUnknown: false, error: "" });
      return await this.selectAndConfirm(creation.id);
    } catch {
      if (epoch === this.epoch) this.update({ error: CHANNEL_ERROR.createUnknown });
      return null;
    }
  }

  async updateMembers(name: string, memberIds: readonly string[]): Promise<boolean> {
    const { catalog, channelId, channel, scope } = this.view;
    const trimmed = name.trim();
    if (!catalog || channelId === null || this.view.saving || trimmed === "") return false;
    if (this.autonomyWrites.has(this.keyOf(channelId)) || isActiveState(channel)) return false;
    this.savingScope = scope;
    this.update({});
    const epoch = this.epoch;
    try {
      const answer = await this.request("workspace.channels.update", {
        channelId,
        name: trimmed,
        memberIds: unique(memberIds),
        expectedRevision: catalog.revision,
      });
      if (epoch !== this.epoch) return false;
      this.applyCatalog(readCatalog(readScope(answer, this.workspaceId, this.generation)));
      this.raiseSelection();
      await this.refresh();
      return this.view.channelId === channelId;
    } catch {
      if (epoch === this.epoch) {
        this.update({ error: CHANNEL_ERROR.saveFailed });
        void this.refresh();
      }
      return false;
    } finally {
      this.endSaving(scope);
    }
  }

  // --- proactive replies ---

  async updateAutonomy(patch: AutonomyPatch, context: ViewContext): Promise<boolean> {
    const { channel, channelId, catalog, scope } = this.view;
    if (context.scope !== scope || context.channelId !== channelId || channelId === null) return false;
    if (!this.supportsAutonomy() || !channel?.channel.autonomy || !catalog) return false;
    const key = this.keyOf(channelId);
    if (this.writesBlocked(channelId) || this.autonomyWrites.has(key)) return false;
    const entry = catalog.channels.find((candidate) => candidate.id === channelId);
    if (!entry?.autonomy || !isValidAutonomy(entry.autonomy, entry.memberIds)) return false;
    const value = patchedAutonomy(entry.autonomy, patch, entry.memberIds);
    if (!value) return false;
    if (sameAutonomy(value, entry.autonomy)) return true;

    const write: AutonomyWrite = { value, state: "saving" };
    this.autonomyWrites.set(key, write);
    this.update({});
    const { epoch, selection } = this;
    const expectedRevision = catalog.revision;
    try {
      const answer = await this.request("workspace.channels.update", {
        channelId,
        name: entry.name,
        memberIds: [...entry.memberIds],
        expectedRevision,
        autonomy: value,
      });
      const receipt = readAutonomyReceipt(answer, this.workspaceId, this.generation, expectedRevision, entry, value);
      this.autonomyWrites.delete(key);
      if (!this.isCurrent(epoch, selection) || this.view.channelId !== channelId) {
        this.update({});
        return false;
      }
      this.applyCatalog(receipt);
      const shown = this.view.channel;
      if (shown) this.update({ channel: { ...shown, channel: receipt.channels.find((c) => c.id === channelId) ?? shown.channel } });
      this.raiseSelection();
      void this.refresh();
      return true;
    } catch (failure) {
      if (isRefusal(failure)) {
        this.autonomyWrites.delete(key);
        this.showFor(key, CHANNEL_ERROR.autonomyFailed);
      } else {
        write.state = "unknown";
        this.showFor(key, CHANNEL_ERROR.autonomyUnknown);
      }
      return false;
    }
  }

  async verifyAutonomy(): Promise<void> {
    const channelId = this.view.channelId;
    if (channelId === null) return;
    const key = this.keyOf(channelId);
    const write = this.autonomyWrites.get(key);
    if (write?.state !== "unknown") return;
    write.state = "checking";
    this.update({});
    const { epoch, selection } = this;
    try {
      const [list, snapshot] = await Promise.all([
        this.request("workspace.channels.list", {}),
        this.request("workspace.channels.snapshot", { channelId }),
      ]);
      if (!this.isCurrent(epoch, selection) || this.view.channelId !== channelId) {
        write.state = "unknown";
        this.update({});
        return;
      }
      const catalog = readCatalog(readScope(list, this.workspaceId, this.generation));
      const conversation = readConversation(snapshot, this.workspaceId, this.generation, channelId);
      if (!conversation.channel.autonomy) throw new ChannelRecordError("Autonomy metadata missing");
      this.autonomyWrites.delete(key);
      this.applyCatalog(catalog);
      this.apply(conversation, channelId);
      this.update({ error: this.view.error === CHANNEL_ERROR.autonomyUnknown ? "" : this.view.error });
    } catch {
      write.state = "unknown";
      this.showFor(key, CHANNEL_ERROR.autonomyUnknown);
    }
  }

  // --- sending ---

  submitDraft(recipientIds: readonly string[]): Promise<void> {
    const conversation = this.view.channel;
    const asked = (conversation?.questions ?? []).filter((question) => recipientIds.includes(question.agentId));
    if (asked.length === 0) return this.send(recipientIds);
    if (asked.length > 1) return this.fail(CHANNEL_ERROR.pickOne);
    const question = asked[0]!;
    if (!this.supportsUserQuestions()) return this.fail(CHANNEL_ERROR.questionUnsupported);
    const text = this.view.draft.trim();
    if (text === "/continue") return this.fail(CHANNEL_ERROR.answerRequired);
    if (question.conversation.resumeAdmission?.allowed === false) return this.fail(CHANNEL_ERROR.resumeBudget);
    const target = { agentId: question.agentId, questionId: question.conversation.pendingQuestion.id };
    return this.dispatchMessage([question.agentId], text, target, { preserveDraft: false, fromDraft: true });
  }

  // A plain send of the draft.
  send(recipientIds: readonly string[]): Promise<void> {
    return this.dispatchMessage(recipientIds, this.view.draft.trim(), null, { preserveDraft: false, fromDraft: true });
  }

  // An option picked on a question card.
  answer(agentId: string, questionId: string, text: string): Promise<void> {
    if (!this.supportsUserQuestions()) return this.fail(CHANNEL_ERROR.questionUnsupported);
    const question = this.view.channel?.questions?.find(
      (candidate) => candidate.agentId === agentId && candidate.conversation.pendingQuestion.id === questionId,
    );
    if (!question || text.trim() === "/continue") return this.fail(CHANNEL_ERROR.questionStale);
    if (question.conversation.resumeAdmission?.allowed === false) return this.fail(CHANNEL_ERROR.resumeBudget);
    return this.dispatchMessage([agentId], text.trim(), { agentId, questionId }, { preserveDraft: true, fromDraft: false });
  }

  async speakPassed(turnId: string, agentId: string, askText: string, context: ViewContext): Promise<void> {
    const { channel, scope, channelId, historyAnchor } = this.view;
    if (!this.supportsPass() || !channel) return;
    if (context.scope !== scope || context.channelId !== channelId || (context.historyAnchor ?? null) !== historyAnchor) return;
    if (!isChannelAgentId(agentId) || !channel.channel.memberIds.includes(agentId)) return;
    const turn = channel.turns.find((candidate) => candidate.id === turnId);
    const passed = turn?.replies.some(
      (reply) =>
        reply.agentId === agentId && reply.state === "passed" && reply.passedBy === "prefilter" && reply.passReason === "role_unrelated",
    );
    if (!passed) return;
    const asked = channel.messages.find((message) => message.turnId === turnId && message.agentId === null && message.message.role === "user");
    const earlier = typeof asked?.message.content === "string" ? asked.message.content : null;
    if (earlier === null || !isAskText(askText)) return;
    const message = speakPassedMessage(agentId, askText, earlier);
    await this.dispatchMessage([agentId], message, null, { preserveDraft: true, fromDraft: false });
  }

  async verifyPending(): Promise<void> {
    const channelId = this.view.channelId;
    if (channelId === null) return;
    const key = this.keyOf(channelId);
    const open = this.pending.get(key);
    if (open?.state !== "unknown") return;
    const expected = { workspaceId: this.workspaceId, generation: this.generation, channelId, requestId: open.requestId };
    let state: "accepted" | "rejected" | "unknown" | null = null;
    try {
      state = readReceipt(await this.request("workspace.channels.receipt", { channelId, requestId: open.requestId }), expected);
    } catch {
      state = null;
    }
    if (this.pending.get(key) !== open) return;
    if (state === "accepted") {
      this.settleSend(key, channelId, open, "");
      void this.refreshIfShown(channelId);
    } else if (state === "rejected") {
      // The Core says it never took the message: the draft stays and the
      // user may send again.
      this.settleSend(key, channelId, open, CHANNEL_ERROR.sendFailed, { keepDraft: true });
      void this.refreshIfShown(channelId);
    } else {
      this.showFor(key, CHANNEL_ERROR.sendUnknown);
    }
  }

  async pauseQuestion(agentId: string, questionId: string): Promise<void> {
    const { channel, channelId } = this.view;
    if (!this.supportsUserQuestions() || !channel || channelId === null || isActiveState(channel)) return;
    const key = this.keyOf(channelId);
    if (this.pending.has(key) || this.pausing.has(key)) return;
    const open = channel.questions?.some((q) => q.agentId === agentId && q.conversation.pendingQuestion.id === questionId);
    if (!open) return;
    this.pausing.add(key);
    this.update({});
    try {
      await this.request("workspace.channels.pause-question", { channelId, agentId, questionId });
    } catch {
      this.showFor(key, CHANNEL_ERROR.pauseUnknown);
    } finally {
      this.pausing.delete(key);
      this.update({});
      void this.refreshIfShown(channelId);
    }
  }

  async cancel(): Promise<void> {
    const channelId = this.view.channelId;
    if (channelId === null) return;
    try {
      await this.request("workspace.channels.cancel", { channelId });
    } catch {
      this.showFor(this.keyOf(channelId), CHANNEL_ERROR.cancelFailed);
    }
    await this.refreshIfShown(channelId);
  }

  // --- the reply queue ---

  resumeQueue(): Promise<void> {
    return this.queueAction("resume");
  }

  clearQueue(): Promise<void> {
    return this.queueAction("clear");
  }

  async verifyQueue(): Promise<void> {
    const channelId = this.view.channelId;
    if (channelId === null) return;
    const key = this.keyOf(channelId);
    const action = this.queueActions.get(key);
    if (action?.state !== "unknown") return;
    const { epoch, selection } = this;
    try {
      const answer = await this.request("workspace.channels.snapshot", { channelId });
      if (!this.isCurrent(epoch, selection)) return;
      const conversation = readConversation(answer, this.workspaceId, this.generation, channelId);
      this.queueActions.delete(key);
      this.apply(conversation, channelId);
      if (this.view.error === CHANNEL_ERROR.queueUnknown) this.update({ error: "" });
    } catch {
      this.showFor(key, CHANNEL_ERROR.queueUnknown);
    }
  }

  // --- approvals ---

  async respond(card: ChannelApproval, approved: boolean): Promise<void> {
    const { channel, channelId, scope } = this.view;
    if (!channel || channelId === null || card.channelId !== channelId) return;
    if (scopeText(card.workspaceId, card.resourceGeneration) !== scope) return;
    if (!channel.approvals.some((listed) => listed.id === card.id) || this.approvals.has(card.id)) return;
    this.approvals.add(card.id);
    try {
      await this.request("workspace.approval.respond", { approvalId: card.id, approved });
    } catch {
      this.showFor(this.keyOf(channelId), CHANNEL_ERROR.approvalFailed);
    } finally {
      this.approvals.delete(card.id);
    }
    await this.refreshIfShown(channelId);
  }

  // --- internals: requests and guards ---

  private request(method: string, params: RequestParams): Promise<unknown> {
    return this.workspace.localChannelRequest(method, {
      ...params,
      workspaceId: this.workspaceId,
      expectedGeneration: this.generation,
    });
  }

  private keyOf(channelId: string): string {
    return channelKey(this.workspaceId, this.generation, channelId);
  }

  private isCurrent(epoch: number, selection: number): boolean {
    return epoch === this.epoch && selection === this.selection;
  }

  // A new selection outdates the running refresh, so the next refresh reads
  // the new state instead of folding into the old loop.
  private raiseSelection(): number {
    this.selection += 1;
    this.refreshing = null;
    return this.selection;
  }

  // True while a save, an open send or a queue action holds the channel.
  private writesBlocked(channelId: string): boolean {
    const key = this.keyOf(channelId);
    return this.view.saving || this.pending.has(key) || this.queueActions.has(key);
  }

  private fail(error: string): Promise<void> {
    this.update({ error });
    return Promise.resolve();
  }

  // Shows an error only while the channel it concerns is on screen.
  private showFor(key: string, error: string): void {
    if (this.view.channelId !== null && this.keyOf(this.view.channelId) === key) this.update({ error });
    else this.update({});
  }

  private async refreshIfShown(channelId: string): Promise<void> {
    if (this.view.channelId === channelId) await this.refresh();
  }

  private async selectAndConfirm(channelId: string): Promise<string | null> {
    await this.select(channelId);
    return this.view.channelId === channelId && this.view.channel !== null ? channelId : null;
  }

  private endSaving(scope: string): void {
    if (this.savingScope !== scope) return;
    this.savingScope = null;
    this.update({});
  }

  private settleCreation(scope: string): void {
    this.creations.delete(scope);
    this.rememberIn(scope, { creation: null });
  }

  // --- internals: applying answers ---

  private async loadCatalog(): Promise<void> {
    const epoch = this.epoch;
    try {
      const answer = await this.request("workspace.channels.list", {});
      if (epoch !== this.epoch) return;
      this.applyCatalog(readCatalog(readScope(answer, this.workspaceId, this.generation)));
    } catch {
      if (epoch === this.epoch) this.update({ error: CHANNEL_ERROR.loadFailed });
    }
  }

  private applyCatalog(catalog: ChannelCatalog): void {
    const shown = this.view.catalog;
    if (shown && catalog.revision < shown.revision) return;
    this.update({ catalog, error: this.view.error === CHANNEL_ERROR.loadFailed ? "" : this.view.error });
  }

  private apply(answer: unknown, channelId: string): void {
    const conversation = readConversation(answer, this.workspaceId, this.generation, channelId);
    const shown = this.view.channel;
    if (this.view.channelId === channelId && shown && conversation.revision < shown.revision) return;
    const key = this.keyOf(channelId);

    const mine = this.queued.get(key);
    if (mine) {
      const index = conversation.turns.filter((turn) => turn.state === "queued").findIndex((turn) => turn.id === mine.requestId);
      if (index >= 0) this.queued.set(key, { requestId: mine.requestId, position: index + 1 });
      else this.queued.delete(key);
    }

    const members = conversation.channel.memberIds;
    if (!this.recipients.has(key)) this.allRecipients.add(key);
    const all = this.allRecipients.has(key);
    const responders = all ? [...members] : (this.recipients.get(key) ?? []).filter((id) => members.includes(id));
    this.recipients.set(key, responders);
    this.rememberRecipients(channelId, all ? null : responders);

    const open = this.pending.get(key);
    let error = this.view.error;
    if (open?.state === "unknown") error = CHANNEL_ERROR.sendUnknown;
    else if (error === CHANNEL_ERROR.loadFailed) error = "";
    this.update({
      channel: conversation,
      loading: false,
      draft: this.drafts.get(key) ?? "",
      recipientIds: responders,
      error,
    });
  }

  // --- internals: sending ---

  private async dispatchMessage(
    recipientIds: readonly string[],
    text: string,
    answer: AnswerTarget | null,
    flags: { preserveDraft: boolean; fromDraft: boolean },
  ): Promise<void> {
    const { channel, channelId } = this.view;
    if (!channel || channelId === null || text === "" || text.length > MAX_MESSAGE_LENGTH) return;
    const key = this.keyOf(channelId);
    if (this.view.saving || this.pausing.has(key) || this.pending.has(key) || this.queueActions.has(key)) return;
    const usableQueue = this.canQueue(channel);
    if (isActiveState(channel) && (!usableQueue || answer)) return;
    if (usableQueue && (channel.pendingCount ?? 0) >= QUEUE_LIMIT) return this.fail(CHANNEL_ERROR.queueFull);
    if (!answer && (channel.questions ?? []).some((question) => recipientIds.includes(question.agentId))) {
      return this.fail(CHANNEL_ERROR.answerRequired);
    }
    const targets = answer ? [answer.agentId] : unique(recipientIds);
    const open: OpenSend = {
      scope: this.view.scope,
      body: text,
      requestId: this.newId(),
      recipientIds: targets,
      state: "sending",
      preserveDraft: flags.preserveDraft,
      isAnswer: answer !== null,
      fromDraft: flags.fromDraft,
    };
    this.pending.set(key, open);
    this.rememberPending(open.scope, channelId, open);
    this.historyAnchors.set(key, null);
    this.update({ historyAnchor: null, error: "" });

    const method = answer ? "workspace.channels.answer" : "workspace.channels.send";
    const params: RequestParams = answer
      ? { channelId, message: text, requestId: open.requestId, agentId: answer.agentId, questionId: answer.questionId }
      : { channelId, message: text, requestId: open.requestId, recipientIds: [...targets] };
    const expected = { workspaceId: this.workspaceId, generation: this.generation, channelId, requestId: open.requestId };
    try {
      const accepted = readAcceptance(await this.request(method, params), expected, { usable: usableQueue, isAnswer: answer !== null });
      if (accepted.queued) this.queued.set(key, { requestId: open.requestId, position: accepted.position! });
      else if (accepted.queued === false) this.queued.delete(key);
      this.settleSend(key, channelId, open, "");
      void this.refreshIfShown(channelId);
    } catch (failure) {
      if (this.pending.get(key) !== open) return;
      if (isRefusal(failure)) {
        this.settleSend(key, channelId, open, CHANNEL_ERROR.sendFailed, { keepDraft: true });
      } else {
        open.state = "unknown";
        this.showFor(key, CHANNEL_ERROR.sendUnknown);
      }
    }
  }

  private settleSend(key: string, channelId: string, open: OpenSend, error: string, options: { keepDraft?: boolean } = {}): void {
    this.pending.delete(key);
    this.rememberPending(open.scope, channelId, null);
    const draft = this.drafts.get(key) ?? "";
    const clears = !options.keepDraft && typedInComposer(open) && draft.trim() === open.body;
    if (clears) this.drafts.set(key, "");
    // A refused message goes back into an empty box (after a reload the box starts empty).
    else if (options.keepDraft && typedInComposer(open) && draft.trim() === "" && open.body !== "") this.drafts.set(key, open.body);
    if (this.view.channelId !== null && this.keyOf(this.view.channelId) === key) this.update({ draft: this.drafts.get(key) ?? "", error });
    else this.update({});
  }

  private async queueAction(action: "resume" | "clear"): Promise<void> {
    const { channel, channelId } = this.view;
    if (!channel || channelId === null || !this.canQueue(channel) || (channel.pendingCount ?? 0) <= 0) return;
    const key = this.keyOf(channelId);
    if (this.writesBlocked(channelId)) return;
    if (action === "resume" && (channel.queueNeedsResume !== true || isActiveState(channel))) return;
    const entry: QueueAction = { action, state: "sending" };
    this.queueActions.set(key, entry);
    this.update({});
    const { epoch, selection } = this;
    try {
      const answer = await this.request(action === "resume" ? "workspace.channels.resumeQueue" : "workspace.channels.clearQueue", { channelId });
      let conversation: ChannelConversation;
      try {
        conversation = readConversation(answer, this.workspaceId, this.generation, channelId);
      } catch {
        throw new ChannelRecordError("Invalid queue action receipt");
      }
      this.queueActions.delete(key);
      if (this.isCurrent(epoch, selection)) this.apply(conversation, channelId);
      else this.update({});
    } catch (failure) {
      if (isRefusal(failure)) {
        this.queueActions.delete(key);
        this.showFor(key, CHANNEL_ERROR.queueFailed);
      } else {
        entry.state = "unknown";
        this.showFor(key, CHANNEL_ERROR.queueUnknown);
      }
    }
  }

  // --- internals: saved interface state ---

  private restore(scope: string): void {
    let state: SavedChannelState;
    try {
      state = this.store?.load(this.workspaceId, this.generation) ?? emptySavedState();
    } catch {
      state = emptySavedState();
    }
    this.saved.set(scope, state);
    for (const [channelId, list] of Object.entries(state.recipients)) {
      const key = this.keyOf(channelId);
      this.recipients.set(key, list ?? []);
      if (list === null) this.allRecipients.add(key);
    }
    for (const [channelId, entry] of Object.entries(state.pending)) {
      const key = this.keyOf(channelId);
      if (this.pending.has(key)) continue;
      this.pending.set(key, {
        scope,
        body: entry.message ?? "",
        requestId: entry.requestId,
        recipientIds: entry.recipientIds,
        state: "unknown",
        preserveDraft: false,
        isAnswer: false,
        fromDraft: true,
      });
    }
    if (state.creation) this.creations.set(scope, state.creation);
  }

  private remember(change: Partial<SavedChannelState>): void {
    this.rememberIn(this.view.scope, change);
  }

  private rememberIn(scope: string, change: Partial<SavedChannelState>): void {
    const current = this.saved.get(scope);
    if (!current) return;
    const next = { ...current, ...change };
    this.saved.set(scope, next);
    const [workspaceId, generation] = JSON.parse(scope) as [string, string];
    this.store?.save(workspaceId, generation, next);
  }

  private rememberRecipients(channelId: string, list: readonly string[] | null): void {
    const current = this.saved.get(this.view.scope);
    if (!current) return;
    const previous = current.recipients[channelId];
    if (previous !== undefined && (previous === null ? list === null : list !== null && sameOrder(previous, list))) return;
    this.remember({ recipients: { ...current.recipients, [channelId]: list === null ? null : [...list] } });
  }

  private rememberPending(scope: string, channelId: string, open: OpenSend | null): void {
    const current = this.saved.get(scope);
    if (!current) return;
    const pending = { ...current.pending };
    if (open) pending[channelId] = { requestId: open.requestId, recipientIds: [...open.recipientIds], ...(typedInComposer(open) ? { message: open.body } : {}) };
    else delete pending[channelId];
    this.rememberIn(scope, { pending });
  }

  // --- internals: the snapshot ---

  private update(patch: Partial<ChannelViewState>): void {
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
    this.view = Object.freeze(next);
    for (const listener of [...this.listeners]) listener();
  }
}

function pendingView(open: OpenSend): PendingSendView {
  return { body: open.body, requestId: open.requestId, recipientIds: open.recipientIds, state: open.state };
}

function sameOrder(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, index) => id === b[index]);
}

function sameChannel(entry: ChannelEntry, creation: SavedCreation): boolean {
  return entry.id === creation.id && entry.name === creation.name && Array.isArray(entry.memberIds) && sameMembers(entry.memberIds, creation.memberIds);
}

function readCreationReceipt(answer: unknown, workspaceId: string, generation: string, creation: SavedCreation): ChannelCatalog {
  try {
    readScope(answer, workspaceId, generation);
  } catch {
    throw new ChannelRecordError("Invalid creation scope");
  }
  const catalog = answer as ChannelCatalog;
  const holds = isRevision(catalog.revision) && Array.isArray(catalog.channels) && catalog.channels.some((entry) => sameChannel(entry, creation));
  if (!holds) throw new ChannelRecordError("Invalid creation receipt");
  return readCatalog(answer as never);
}

function readAutonomyReceipt(
  answer: unknown,
  workspaceId: string,
  generation: string,
  expectedRevision: number,
  entry: ChannelEntry,
  value: ChannelAutonomy,
): ChannelCatalog {
  try {
    const catalog = readCatalog(readScope(answer, workspaceId, generation));
    const channel = catalog.channels.find((candidate) => candidate.id === entry.id);
    const holds =
      catalog.revision >= expectedRevision &&
      !!channel &&
      channel.name === entry.name &&
      sameMembers(channel.memberIds, entry.memberIds) &&
      !!channel.autonomy &&
      sameAutonomy(channel.autonomy, value);
    if (holds) return catalog;
  } catch {
    // Reported below as one fault.
  }
  throw new ChannelRecordError("Invalid autonomy receipt");
}

// The new preference value, or null when the patch or its result is not allowed.
function patchedAutonomy(current: ChannelAutonomy, patch: AutonomyPatch, memberIds: readonly string[]): ChannelAutonomy | null {
  if (typeof patch !== "object" || patch === null || Array.isArray(patch)) return null;
  if (!Object.keys(patch).every((key) => PATCH_KEYS.has(key))) return null;
  if (patch.mutedAgentIds !== undefined && !Array.isArray(patch.mutedAgentIds)) return null;
  if (patch.mode !== undefined && patch.mode !== "off" && patch.mode !== "mention") return null;
  const next: { -readonly [K in keyof ChannelAutonomy]?: ChannelAutonomy[K] } = {
    schemaVersion: 1,
    mode: (patch.mode as ChannelAutonomy["mode"] | undefined) ?? current.mode,
    mutedAgentIds: [...((patch.mutedAgentIds as string[] | undefined) ?? current.mutedAgentIds)],
    cooldownMs: AUTONOMY_COOLDOWN_MS,
  };
  if ("pausedUntil" in patch) {
    if (typeof patch.pausedUntil === "string") next.pausedUntil = patch.pausedUntil;
    else if (patch.pausedUntil !== null) return null;
  } else if (current.pausedUntil !== undefined) {
    next.pausedUntil = current.pausedUntil;
  }
  if (next.mode === "ambient" || !isValidAutonomy(next, memberIds)) return null;
  return next as ChannelAutonomy;
}

