// The collaboration Workspace of the signed-in account: its directory, the
// selected Workspace's channels, history, roster and change log, and the two
// writes. A write whose outcome is not confirmed is never resent or dropped
// on its own: it stays with its idempotency key until the user retries it.

import { Store } from "../../../lib/store";
import type { CollaborationResult } from "../../engine";
import { MAX_MEMBERS, MAX_MENTIONS, MAX_MESSAGES, isSendableDraft, isValidChannelInput } from "./collaborationLimits";
import {
  readBootstrap,
  readCreatedChannel,
  readDirectory,
  readHistoryPage,
  readMembersPage,
  readSendAnswer,
  readSyncAnswer,
} from "./collaborationRecords";
import {
  HARD_CODES,
  emptyHistory,
  emptyRoster,
  initialCollaborationState,
  type ChannelCreation,
  type CollaborationMention,
  type CollaborationMessage,
  type CollaborationViewState,
  type HistoryPaging,
  type MemberRoster,
  type PendingCollaborationSend,
} from "./collaborationState";
import { mergeByKey, mergeCollaborationMessages } from "./mergeMessages";

export const UNAVAILABLE = "UNAVAILABLE";
export const OUTCOME_UNKNOWN = "OUTCOME_UNKNOWN";
export const MENTION_TARGET_UNAVAILABLE = "MENTION_TARGET_UNAVAILABLE";

type Params = Record<string, unknown>;
type Answer = Promise<CollaborationResult>;

/** The engine client's collaboration operations; each answers a result and never throws. */
export interface CollaborationClient {
  listCollaborationWorkspaces(cursor?: string): Answer;
  bootstrapCollaborationWorkspace(workspaceId: string, accountScope: string): Answer;
  syncCollaborationWorkspace(workspaceId: string, cursor: string, accountScope: string): Answer;
  sendCollaborationMessage(message: Params): Answer;
  createCollaborationChannel(channel: Params): Answer;
  listCollaborationMembers?(request: Params): Answer;
  readCollaborationHistory?(request: Params): Answer;
  sendCollaborationMentionedMessage?(message: Params): Answer;
  supportsCollaborationHistory?(): boolean;
  supportsCollaborationMembers?(): boolean;
  supportsCollaborationMentions?(): boolean;
}

const targetOf = (workspaceId: string, channelId: string) => JSON.stringify([workspaceId, channelId]);
const workspaceOfTarget = (target: string) => (JSON.parse(target) as [string, string])[0];
const byPrincipal = (a: CollaborationMention, b: CollaborationMention) => (a.principalId < b.principalId ? -1 : a.principalId > b.principalId ? 1 : 0);
const sameMentions = (a: readonly CollaborationMention[] | undefined, b: readonly CollaborationMention[] | undefined) =>
  JSON.stringify(a ?? []) === JSON.stringify(b ?? []);

function uncertainSend(record: PendingCollaborationSend): PendingCollaborationSend {
  return { ...record, state: "unknown", code: OUTCOME_UNKNOWN, outcomeUncertain: true };
}

function uncertainCreation(record: ChannelCreation): ChannelCreation {
  return { ...record, state: "unknown", code: OUTCOME_UNKNOWN };
}

const randomKey = () => crypto.randomUUID();

export class CollaborationModel extends Store<CollaborationViewState> {
  private disposed = false;
  private epoch = 0;
  private directoryEpoch = 0;
  private channelEpoch = 0;
  private historyRequest = 0;
  private memberRequest = 0;
  private syncEpoch: number | null = null;
  // The account scope of the last first directory page; it outlives resets
  // so a later page can tell a new account from the same one.
  private accountScope: string | null = null;
  private readonly drafts = new Map<string, string>();
  private readonly draftMentions = new Map<string, readonly CollaborationMention[]>();
  private readonly pendings = new Map<string, PendingCollaborationSend>();
  private readonly identities = new Map<string, string>();
  private readonly creations = new Map<string, ChannelCreation>();

  constructor(
    private readonly client: CollaborationClient,
    private readonly makeKey: () => string = randomKey,
  ) {
    super(initialCollaborationState());
  }

  private get state(): CollaborationViewState {
    return this.getSnapshot();
  }

  private update(change: Partial<CollaborationViewState>): void {
    if (!this.disposed) this.setSnapshot({ ...this.state, ...change });
  }

  private updateMembers(change: Partial<MemberRoster>): void {
    this.update({ members: { ...this.state.members, ...change } });
  }

  private updateHistory(change: Partial<HistoryPaging>): void {
    this.update({ history: { ...this.state.history, ...change } });
  }

  historySupported(): boolean {
    return Boolean(this.client.readCollaborationHistory) && this.client.supportsCollaborationHistory?.() !== false;
  }

  membersSupported(): boolean {
    return Boolean(this.client.listCollaborationMembers) && this.client.supportsCollaborationMembers?.() !== false;
  }

  mentionsSupported(): boolean {
    return Boolean(this.client.sendCollaborationMentionedMessage) && this.client.supportsCollaborationMentions?.() !== false;
  }

  hasUnresolvedMutations(): boolean {
    return this.pendings.size > 0 || this.creations.size > 0;
  }

  dispose(): void {
    this.disposed = true;
    this.epoch += 1;
    this.dropListeners();
  }

  private scope(): string {
    return this.state.directory?.accountScope ?? this.accountScope ?? "";
  }

  private clearMaps(): void {
    for (const map of [this.drafts, this.draftMentions, this.pendings, this.identities, this.creations]) map.clear();
  }

  // A hard code hides everything the view held. Drafts and unconfirmed
  // writes stay, keyed by Workspace and identity: they come back only when
  // the same identity selects that Workspace again.
  private failure(code: string): void {
    if (!HARD_CODES.has(code)) {
      this.update({ error: code });
      return;
    }
    this.epoch += 1;
    this.directoryEpoch += 1;
    this.syncEpoch = null;
    this.update({ ...initialCollaborationState(), error: code, phase: "error" });
  }

  private current(epoch: number, workspaceId: string): boolean {
    return !this.disposed && epoch === this.epoch && this.state.workspaceId === workspaceId;
  }

  // --- directory ---

  async loadDirectory(more = false): Promise<void> {
    const before = this.state;
    if (this.disposed || before.directoryBusy) return;
    const cursor = more ? before.directory?.nextCursor : undefined;
    if (more && !cursor) return;
    const generation = ++this.directoryEpoch;
    this.update({ directoryBusy: true, error: null });
    try {
      const result = await this.client.listCollaborationWorkspaces(cursor ?? undefined);
      if (this.disposed || generation !== this.directoryEpoch) return;
      if (!result.ok) {
        const directory = this.state.directory;
        if (result.error.code === "DIRECTORY_STALE" && directory) this.update({ directory: { ...directory, nextCursor: null } });
        this.failure(result.error.code);
        return;
      }
      const page = readDirectory(result.value);
      if (more && page.accountScope !== this.state.directory?.accountScope) {
        this.failure("SCOPE_CHANGED");
        return;
      }
      if (!more && this.accountScope !== null && page.accountScope !== this.accountScope) {
        // Another account: nothing of the last one may show or be retried.
        this.epoch += 1;
        this.syncEpoch = null;
        this.clearMaps();
        this.update({ ...initialCollaborationState(), directoryBusy: true });
      }
      this.accountScope = page.accountScope;
      const workspaces = more ? mergeByKey([...(this.state.directory?.workspaces ?? []), ...page.workspaces], (entry) => entry.workspaceId) : page.workspaces;
      this.update({ directory: { accountScope: page.accountScope, workspaces, nextCursor: page.nextCursor } });
      const selected = this.state.workspaceId;
      if (selected !== null && page.nextCursor === null && !workspaces.some((entry) => entry.workspaceId === selected)) {
        this.failure("ACCESS_CHANGED");
      }
    } catch {
      if (!this.disposed && generation === this.directoryEpoch) this.update({ error: UNAVAILABLE });
    } finally {
      if (generation === this.directoryEpoch) this.update({ directoryBusy: false });
    }
  }

  // --- workspace ---

  async selectWorkspace(id: string): Promise<void> {
    const directory = this.state.directory;
    if (this.disposed || !directory?.workspaces.some((entry) => entry.workspaceId === id)) return;
    const accountScope = directory.accountScope;
    const epoch = ++this.epoch;
    // Writes still in flight can no longer be confirmed here; they stay retryable.
    for (const [target, record] of this.pendings) if (record.state === "sending") this.pendings.set(target, uncertainSend(record));
    for (const [workspace, record] of this.creations) if (record.state === "sending") this.creations.set(workspace, uncertainCreation(record));
    this.syncEpoch = null;
    this.memberRequest += 1;
    this.channelEpoch += 1;
    this.historyRequest += 1;
    this.update({
      workspaceId: id,
      bootstrap: null,
      phase: "loading",
      error: null,
      channelId: null,
      draft: "",
      draftMentions: [],
      messages: [],
      pending: null,
      syncing: false,
      hasMore: false,
      creation: null,
      mentionsSupported: this.mentionsSupported(),
      members: emptyRoster(this.membersSupported() ? "idle" : "unsupported"),
      history: emptyHistory(this.historySupported() ? "idle" : "unsupported"),
    });
    try {
      const result = await this.client.bootstrapCollaborationWorkspace(id, accountScope);
      if (!this.current(epoch, id)) return;
      if (!result.ok) {
        this.failure(result.error.code);
        if (!HARD_CODES.has(result.error.code)) this.update({ phase: "error" });
        return;
      }
      const bootstrap = readBootstrap(result.value);
      if (bootstrap.workspaceId !== id) {
        this.failure("SCOPE_CHANGED");
        return;
      }
      const { principalId, epoch: membershipEpoch } = bootstrap.membership;
      const identity = JSON.stringify([accountScope, principalId, membershipEpoch]);
      const known = this.identities.get(id);
      if (known !== undefined && known !== identity) this.dropWorkspace(id);
      this.identities.set(id, identity);
      this.update({
        bootstrap,
        phase: "ready",
        creation: this.creations.get(id) ?? null,
        workspaceNames: { ...this.state.workspaceNames, [id]: bootstrap.displayName },
      });
      const first = bootstrap.channels[0];
      if (first) this.selectChannel(first.id);
      if (this.membersSupported()) void this.loadMembers(false);
    } catch {
      if (this.current(epoch, id)) this.update({ phase: "error", error: UNAVAILABLE });
    }
  }

  // Another identity for this Workspace: what the last one wrote is not its own.
  private dropWorkspace(workspaceId: string): void {
    for (const map of [this.drafts, this.draftMentions, this.pendings]) {
      for (const target of [...map.keys()]) if (workspaceOfTarget(target) === workspaceId) map.delete(target);
    }
    this.creations.delete(workspaceId);
  }

  // --- roster ---

  async loadMembers(more = false): Promise<void> {
    const before = this.state;
    const workspaceId = before.workspaceId;
    if (this.disposed || before.phase !== "ready" || !workspaceId || !this.membersSupported() || before.members.phase === "loading") return;
    const cursor = more ? before.members.nextCursor : null;
    if (more && (!cursor || before.members.limited)) return;
    if (more && before.members.items.length >= MAX_MEMBERS) {
      this.updateMembers({ limited: true });
      return;
    }
    const request = ++this.memberRequest;
    const epoch = this.epoch;
    const live = () => this.current(epoch, workspaceId) && request === this.memberRequest;
    this.updateMembers({ phase: "loading", error: null });
    try {
      const result = await this.client.listCollaborationMembers!({ workspaceId, accountScope: this.scope(), ...(cursor ? { cursor } : {}) });
      if (!live()) return;
      if (!result.ok) {
        const code = result.error.code;
        if (HARD_CODES.has(code)) this.failure(code);
        else this.updateMembers({ phase: "error", error: code, ...(code === "MEMBERS_STALE" ? { items: [], nextCursor: null, limited: false } : {}) });
        return;
      }
      const page = readMembersPage(result.value);
      if (page.workspaceId !== workspaceId) {
        this.failure("SCOPE_CHANGED");
        return;
      }
      if (more && page.nextCursor === cursor) {
        this.updateMembers({ phase: "error", error: "MEMBERS_STALE", items: [], nextCursor: null, limited: false });
        return;
      }
      const loaded = more ? this.state.members.items : [];
      const items = mergeByKey([...loaded, ...page.members], (member) => member.principalId).slice(0, MAX_MEMBERS);
      this.updateMembers({ phase: "ready", items, nextCursor: page.nextCursor, error: null, limited: items.length >= MAX_MEMBERS });
    } catch {
      if (live()) this.updateMembers({ phase: "error", error: UNAVAILABLE });
    }
  }

  // --- channel and history ---

  selectChannel(id: string): void {
    const before = this.state;
    const workspaceId = before.workspaceId;
    if (this.disposed || before.phase !== "ready" || !workspaceId || !before.bootstrap?.channels.some((channel) => channel.id === id)) return;
    const changed = before.channelId !== id;
    if (changed) {
      this.channelEpoch += 1;
      this.historyRequest += 1;
    }
    const target = targetOf(workspaceId, id);
    const history = this.historySupported();
    this.update({
      channelId: id,
      draft: this.drafts.get(target) ?? "",
      draftMentions: this.draftMentions.get(target) ?? [],
      pending: this.pendings.get(target) ?? null,
      ...(changed ? { messages: history ? [] : before.messages, history: emptyHistory(history ? "idle" : "unsupported") } : {}),
    });
    if (changed) void this.loadHistory(false);
  }

  async loadHistory(older = false): Promise<void> {
    const before = this.state;
    const { workspaceId, channelId } = before;
    if (this.disposed || before.phase !== "ready" || !workspaceId || !channelId || !this.historySupported() || before.history.phase === "loading") return;
    const cursor = older ? before.history.nextBefore : null;
    if (older && (!cursor || before.history.limited)) return;
    if (older && before.messages.length >= MAX_MESSAGES) {
      this.updateHistory({ limited: true });
      return;
    }
    const request = ++this.historyRequest;
    const epoch = this.epoch;
    const channelEpoch = this.channelEpoch;
    const live = () => this.current(epoch, workspaceId) && channelEpoch === this.channelEpoch && this.state.channelId === channelId && request === this.historyRequest;
    this.updateHistory({ phase: "loading", error: null });
    try {
      const result = await this.client.readCollaborationHistory!({ workspaceId, channelId, accountScope: this.scope(), ...(cursor ? { before: cursor } : {}) });
      if (!live()) return;
      if (!result.ok) {
        const code = result.error.code;
        if (HARD_CODES.has(code)) this.failure(code);
        else if (code === "HISTORY_STALE") this.update({ messages: [], history: { ...this.state.history, phase: "error", error: code, nextBefore: null } });
        else this.updateHistory({ phase: "error", error: code });
        return;
      }
      const page = readHistoryPage(result.value);
      if (page.workspaceId !== workspaceId || page.channelId !== channelId || page.messages.some((message) => message.channelId !== channelId)) {
        this.failure("SCOPE_CHANGED");
        return;
      }
      if (older && page.nextBefore === cursor) {
        this.updateHistory({ phase: "error", error: "HISTORY_STALE" });
        return;
      }
      const messages = mergeCollaborationMessages(this.state.messages, page.messages, older);
      this.update({ messages, history: { phase: "ready", nextBefore: page.nextBefore, error: null, limited: messages.length >= MAX_MESSAGES } });
    } catch {
      if (live()) this.updateHistory({ phase: "error", error: UNAVAILABLE });
    }
  }

  // --- change log ---

  async sync(): Promise<void> {
    const before = this.state;
    const { workspaceId, bootstrap } = before;
    if (this.disposed || before.phase !== "ready" || !workspaceId || !bootstrap || this.syncEpoch === this.epoch) return;
    const epoch = this.epoch;
    this.syncEpoch = epoch;
    this.update({ syncing: true });
    try {
      const result = await this.client.syncCollaborationWorkspace(workspaceId, bootstrap.cursor, this.scope());
      if (!this.current(epoch, workspaceId)) return;
      if (!result.ok) {
        this.failure(result.error.code);
        return;
      }
      const answer = readSyncAnswer(result.value);
      if (answer.workspaceId !== workspaceId) {
        this.failure("SCOPE_CHANGED");
        return;
      }
      this.applySync(answer);
    } catch {
      if (this.current(epoch, workspaceId)) this.update({ error: UNAVAILABLE });
    } finally {
      if (this.syncEpoch === epoch) {
        this.syncEpoch = null;
        if (epoch === this.epoch) this.update({ syncing: false });
      }
    }
  }

  private applySync(answer: ReturnType<typeof readSyncAnswer>): void {
    const state = this.state;
    const history = this.historySupported();
    let channels = [...(state.bootstrap?.channels ?? [])];
    let messages: CollaborationMessage[] = [...state.messages];
    for (const event of answer.events) {
      if (event.type === "channel.created" && event.channel) {
        channels = mergeByKey([...channels, event.channel], (channel) => channel.id);
        continue;
      }
      const message = event.message;
      if (!message || !channels.some((channel) => channel.id === message.channelId)) continue;
      if (history && message.channelId !== state.channelId) continue;
      messages = mergeByKey([...messages, message], (entry) => entry.id);
    }
    this.update({
      bootstrap: state.bootstrap ? { ...state.bootstrap, channels, cursor: answer.cursor } : null,
      messages: mergeCollaborationMessages(messages, [], false),
      hasMore: answer.hasMore,
      error: null,
    });
    if (!this.state.channelId && channels[0]) this.selectChannel(channels[0].id);
  }

  // --- drafts and mentions ---

  private composing(): string | null {
    const { phase, workspaceId, channelId } = this.state;
    return !this.disposed && phase === "ready" && workspaceId && channelId ? targetOf(workspaceId, channelId) : null;
  }

  setDraft(text: string): void {
    const target = this.composing();
    if (!target || this.pendings.get(target)?.state === "sending") return;
    this.drafts.set(target, text);
    this.update({ draft: text });
  }

  setMention(principalId: string, on: boolean): void {
    const target = this.composing();
    if (!target || this.state.pending || this.pendings.has(target)) return;
    const { draftMentions, members } = this.state;
    let next: CollaborationMention[];
    if (on) {
      const listed = members.phase === "ready" && members.items.some((member) => member.principalId === principalId && member.kind === "human");
      const duplicate = draftMentions.some((mention) => mention.principalId === principalId);
      if (!this.mentionsSupported() || !listed || duplicate || draftMentions.length >= MAX_MENTIONS) return;
      next = [...draftMentions, { kind: "human" as const, principalId }].sort(byPrincipal);
    } else {
      next = draftMentions.filter((mention) => mention.principalId !== principalId);
    }
    this.draftMentions.set(target, next);
    this.update({ draftMentions: next });
  }

  returnMentionToDraft(): void {
    const target = this.composing();
    const pending = target ? this.pendings.get(target) : undefined;
    if (!target || !pending || pending.state !== "failed" || pending.code !== MENTION_TARGET_UNAVAILABLE || pending.outcomeUncertain) return;
    this.pendings.delete(target);
    this.update({ pending: null, error: null });
  }

  // --- writes ---

  async send(retry = false): Promise<void> {
    const target = this.composing();
    const state = this.state;
    if (!target || !state.bootstrap || !state.workspaceId || !state.channelId) return;
    const { workspaceId, channelId } = state;
    const pending = this.pendings.get(target);
    if (pending?.state === "sending" || (pending && !retry) || (retry && !pending)) return;
    if (!pending && !isSendableDraft(state.draft)) return;
    const mentions = pending ? pending.mentions : state.draftMentions.length > 0 ? state.draftMentions : undefined;
    if (mentions && mentions.length > 0 && !this.mentionsSupported()) {
      this.update({ error: UNAVAILABLE });
      return;
    }
    const record: PendingCollaborationSend = pending
      ? { ...pending, state: "sending", code: undefined }
      : { workspaceId, channelId, body: state.draft, idempotencyKey: this.makeKey(), accountScope: this.scope(), ...(mentions ? { mentions } : {}), state: "sending" };
    this.pendings.set(target, record);
    this.update({ pending: record, error: null });
    const identity = this.identities.get(workspaceId);
    const principal = state.bootstrap.membership.principalId;
    const settle = (settled: PendingCollaborationSend) => {
      this.pendings.set(target, settled);
      if (this.state.workspaceId === workspaceId && this.state.channelId === channelId) this.update({ pending: settled });
    };
    try {
      const params: Params = {
        workspaceId,
        channelId,
        body: record.body,
        idempotencyKey: record.idempotencyKey,
        accountScope: record.accountScope,
        ...(record.mentions ? { mentions: record.mentions } : {}),
      };
      const result = record.mentions ? await this.client.sendCollaborationMentionedMessage!(params) : await this.client.sendCollaborationMessage(params);
      if (this.disposed || this.pendings.get(target) !== record || this.identities.get(workspaceId) !== identity) return;
      if (!result.ok) {
        this.settleFailedSend(target, record, result.error.code);
        return;
      }
      const answer = readSendAnswer(result.value);
      const confirmed =
        answer.workspaceId === workspaceId &&
        answer.channelId === channelId &&
        answer.senderPrincipalId === principal &&
        (!record.mentions || sameMentions(answer.mentions, record.mentions));
      if (!confirmed) {
        settle(uncertainSend(record));
        return;
      }
      this.confirmSend(target, record, {
        id: answer.messageId,
        channelId,
        senderPrincipalId: answer.senderPrincipalId,
        body: record.body,
        createdAt: answer.createdAt,
        ...(answer.sequence ? { sequence: answer.sequence } : {}),
        ...((answer.mentions ?? record.mentions) ? { mentions: answer.mentions ?? record.mentions } : {}),
      });
    } catch {
      if (!this.disposed && this.pendings.get(target) === record) settle(uncertainSend(record));
    }
  }

  private settleFailedSend(target: string, record: PendingCollaborationSend, code: string): void {
    const uncertain = code === OUTCOME_UNKNOWN || record.outcomeUncertain === true;
    const settled: PendingCollaborationSend = uncertain ? uncertainSend(record) : { ...record, state: "failed", code };
    this.pendings.set(target, settled);
    if (this.state.workspaceId !== record.workspaceId) return;
    const hard = HARD_CODES.has(code);
    this.failure(uncertain && !hard ? OUTCOME_UNKNOWN : code);
    if (!hard && this.state.channelId === record.channelId) this.update({ pending: settled });
  }

  private confirmSend(target: string, record: PendingCollaborationSend, message: CollaborationMessage): void {
    this.pendings.delete(target);
    if (this.drafts.get(target) === record.body) {
      this.drafts.delete(target);
      this.draftMentions.delete(target);
    }
    const state = this.state;
    if (state.workspaceId !== record.workspaceId) return;
    if (!(this.historySupported() && state.channelId !== record.channelId)) {
      this.update({ messages: mergeCollaborationMessages(state.messages, [message], false) });
    }
    if (state.channelId === record.channelId) {
      this.update({ pending: null, draft: this.drafts.get(target) ?? "", draftMentions: this.draftMentions.get(target) ?? [] });
    }
    void this.sync();
  }

  async createChannel(slug: string, name: string, retry = false): Promise<void> {
    const state = this.state;
    const workspaceId = state.workspaceId;
    const role = state.bootstrap?.membership.role;
    if (this.disposed || state.phase !== "ready" || !workspaceId || (role !== "OWNER" && role !== "ADMIN")) return;
    const existing = this.creations.get(workspaceId);
    if (existing?.state === "sending" || (existing && !retry) || (retry && !existing)) return;
    if (!existing && !isValidChannelInput(slug, name)) return;
    const record: ChannelCreation = existing
      ? { ...existing, state: "sending", code: undefined }
      : { slug, displayName: name.trim(), idempotencyKey: this.makeKey(), state: "sending" };
    this.creations.set(workspaceId, record);
    this.update({ creation: record });
    const epoch = this.epoch;
    const live = () => this.current(epoch, workspaceId) && this.creations.get(workspaceId) === record;
    const settle = (settled: ChannelCreation, code: string) => {
      this.creations.set(workspaceId, settled);
      this.failure(code);
      if (!HARD_CODES.has(code)) this.update({ creation: settled });
    };
    try {
      const result = await this.client.createCollaborationChannel({
        workspaceId,
        accountScope: this.scope(),
        slug: record.slug,
        displayName: record.displayName,
        idempotencyKey: record.idempotencyKey,
      });
      if (!live()) return;
      if (!result.ok) {
        const code = result.error.code;
        settle(code === OUTCOME_UNKNOWN ? uncertainCreation(record) : { ...record, state: "failed", code }, code);
        return;
      }
      const answer = readCreatedChannel(result.value);
      if (answer.workspaceId !== workspaceId) {
        // Not confirmed for this Workspace: it stays retryable.
        settle(uncertainCreation(record), "SCOPE_CHANGED");
        return;
      }
      this.creations.delete(workspaceId);
      const bootstrap = this.state.bootstrap;
      if (bootstrap) {
        const channels = mergeByKey([...bootstrap.channels, answer.channel], (channel) => channel.id);
        this.update({ creation: null, bootstrap: { ...bootstrap, channels } });
      }
      this.selectChannel(answer.channel.id);
    } catch {
      if (live()) {
        const settled = uncertainCreation(record);
        this.creations.set(workspaceId, settled);
        this.update({ creation: settled });
      }
    }
  }
}
