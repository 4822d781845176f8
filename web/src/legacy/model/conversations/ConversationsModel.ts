// Opening, starting, forking, renaming, archiving and deleting
// conversations, and the transcripts the window keeps for them. The window
// model owns the list and the selection; this one talks to the engine.

import { Store } from "../../../lib/store";
import type { ApprovalMode, CreateSessionOptions } from "../../engine/operations/sessions";
import { historyItems } from "../transcript/historyItems";
import type { TaskState } from "../transcript/taskState";
import type { TranscriptItem } from "../transcript/transcriptItems";
import { isCompanyAccessFailure } from "./companyAccess";
import { availabilityMessageKey, conversationAvailability, isAccessUnavailable, type SpaceLookup } from "./conversationSpace";
import { CONVERSATION_TEXTS, type ConversationLocale } from "./conversationTexts";

const CREATE_ERROR_UNITS = 180;
const LIST_ERROR_UNITS = 160;

export interface ConversationClient {
  supports(method: string): boolean;
  supportsFeature(name: string): boolean;
  createSession(options?: CreateSessionOptions): Promise<unknown>;
  resumeSession(sessionId: string, approval?: ApprovalMode): Promise<unknown>;
  readSession(sessionId: string): Promise<unknown>;
  forkSession(sessionId: string): Promise<unknown>;
  renameSession(sessionId: string, title: string): Promise<unknown>;
  archiveSession(sessionId: string, archived?: boolean): Promise<unknown>;
  deleteSession(sessionId: string): Promise<unknown>;
}

export interface ListedConversation {
  readonly id: string;
  readonly cwd: string;
  readonly spaceId?: string;
  readonly profileId?: string;
}

export interface ConversationHost {
  client(): ConversationClient | null;
  locale(): ConversationLocale;
  sessions(): readonly ListedConversation[];
  directory(): SpaceLookup | null;
  selected(): string | null;
  select(sessionId: string | null): void;
  reloadSessions(): Promise<void>;
  // Marks the conversation's Space lapsed in the directory the window keeps.
  lapseSpace(spaceId: string): void;
  confirm(question: string): boolean;
  // The window's leave guard: unsaved work elsewhere may refuse a new conversation.
  mayLeave(): boolean;
  // A dictionary text by its key.
  text(key: string): string;
}

export interface ConversationView {
  readonly items: readonly TranscriptItem[];
  readonly task: TaskState | null;
  readonly resumed: boolean;
  // Why the conversation opened read-only; null when it can be written to.
  readonly readOnly: string | null;
}

export interface StagedDraft {
  readonly sessionId: string;
  readonly text: string;
}

export interface ConversationsState {
  readonly views: ReadonlyMap<string, ConversationView>;
  readonly errorText: string;
  readonly creating: boolean;
  // A text waiting for the conversation's composer, which takes it when its draft is empty.
  readonly stagedDraft: StagedDraft | null;
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));
const field = (answer: unknown, key: string): unknown => (answer && typeof answer === "object" ? (answer as Record<string, unknown>)[key] : undefined);
const textField = (answer: unknown, key: string): string => {
  const value = field(answer, key);
  return typeof value === "string" ? value : "";
};

function taskOf(answer: unknown): TaskState | null {
  const task = field(answer, "task");
  if (!task || typeof task !== "object") return null;
  const record = task as Record<string, unknown>;
  const state = typeof record.status === "string" ? record.status : typeof record.state === "string" ? record.state : "";
  return state === "" ? null : ({ ...record, state } as TaskState);
}

export class ConversationsModel extends Store<ConversationsState> {
  private viewGeneration = 0;

  constructor(private readonly host: ConversationHost) {
    super({ views: new Map(), errorText: "", creating: false, stagedDraft: null });
  }

  private get state(): ConversationsState {
    return this.getSnapshot();
  }

  private texts() {
    return CONVERSATION_TEXTS[this.host.locale()];
  }

  private setView(sessionId: string, view: ConversationView | null): void {
    const views = new Map(this.state.views);
    if (view) views.set(sessionId, view);
    else views.delete(sessionId);
    this.setSnapshot({ ...this.state, views });
  }

  setError(errorText: string): void {
    this.setSnapshot({ ...this.state, errorText });
  }

  stageDraft(sessionId: string, text: string): void {
    this.setSnapshot({ ...this.state, stagedDraft: { sessionId, text } });
  }

  /** The staged text for this conversation, handed over once. */
  takeStagedDraft(sessionId: string): string | null {
    const staged = this.state.stagedDraft;
    if (staged?.sessionId !== sessionId) return null;
    this.setSnapshot({ ...this.state, stagedDraft: null });
    return staged.text;
  }

  view(sessionId: string | null): ConversationView | null {
    return sessionId ? (this.state.views.get(sessionId) ?? null) : null;
  }

  /** Forgets what a new connection no longer vouches for. */
  reset(): void {
    this.viewGeneration += 1;
    this.setSnapshot({ views: new Map(), errorText: "", creating: false, stagedDraft: null });
  }

  private otherSpaceMessage(session: ListedConversation | { spaceId?: string; profileId?: string }): string | null {
    const availability = conversationAvailability(session, this.host.directory());
    return availability === "current" ? null : this.host.text(availabilityMessageKey(availability));
  }

  async openSession(sessionId: string): Promise<void> {
    const client = this.host.client();
    if (!client) return;
    const listed = this.host.sessions().find((session) => session.id === sessionId);
    const readable = client.supports("session.history") || client.supportsFeature("sessions.readonly-history.v1");
    if (listed) {
      const message = this.otherSpaceMessage(listed);
      if (message) return this.setError(message);
    } else if (!readable) {
      return this.setError(this.texts().notInDirectory);
    }
    const generation = ++this.viewGeneration;
    let history: unknown = null;
    if (!listed) {
      try {
        history = await client.readSession(sessionId);
      } catch (error) {
        return this.setError(messageOf(error));
      }
      const spaceless = !textField(history, "spaceId") && !textField(history, "profileId");
      const message = spaceless ? this.host.text("sessionMissingSpaceError") : this.otherSpaceMessage({ spaceId: textField(history, "spaceId"), profileId: textField(history, "profileId") });
      if (message) return this.setError(message);
    }
    const current = () => generation === this.viewGeneration && this.host.client() === client;
    const known = this.view(sessionId);
    if (known?.resumed) {
      this.host.select(sessionId);
      return;
    }
    try {
      const answer = await client.resumeSession(sessionId);
      if (!current()) return;
      this.setView(sessionId, { items: historyItems(field(answer, "history")), task: taskOf(answer), resumed: true, readOnly: null });
      this.setError("");
      this.host.select(sessionId);
    } catch (resumeError) {
      await this.openReadOnly(client, sessionId, resumeError, history, readable, current);
    }
  }

  private async openReadOnly(client: ConversationClient, sessionId: string, resumeError: unknown, read: unknown, readable: boolean, current: () => boolean): Promise<void> {
    if (isCompanyAccessFailure(resumeError)) this.markSpaceAccessLapsed(sessionId, this.texts().companyAccessLapsed);
    if (!readable) return this.setError(messageOf(resumeError));
    try {
      const history = read ?? (await client.readSession(sessionId));
      if (!current()) return;
      const reason = this.state.views.get(sessionId)?.readOnly ?? messageOf(resumeError);
      this.setView(sessionId, { items: historyItems(field(history, "history")), task: null, resumed: false, readOnly: reason });
      this.setError("");
      this.host.select(sessionId);
    } catch (historyError) {
      this.setError(`${messageOf(resumeError)}\n${messageOf(historyError)}`);
    }
  }

  /** A company conversation whose access lapsed: read-only, and its Space marked unavailable. */
  markSpaceAccessLapsed(sessionId: string, message: string): void {
    const listed = this.host.sessions().find((session) => session.id === sessionId);
    if (!listed) return;
    const spaceId = listed.spaceId ?? "personal";
    if (spaceId === "personal") return;
    const view = this.view(sessionId);
    this.setView(sessionId, { items: view?.items ?? [], task: view?.task ?? null, resumed: false, readOnly: message });
    this.host.lapseSpace(spaceId);
  }

  async startConversation(cwd: string | null, agentRef: string | null): Promise<string | null> {
    const client = this.host.client();
    if (!client || this.state.creating) return null;
    const directory = this.host.directory();
    if (isAccessUnavailable(directory?.spaces.find((space) => space.id === directory.activeId))) {
      this.setError(this.texts().companyAccessUnavailable);
      return null;
    }
    if (!this.host.mayLeave()) return null;
    const generation = ++this.viewGeneration;
    this.setSnapshot({ ...this.state, creating: true });
    let answer: unknown;
    try {
      answer = await client.createSession({ ...(cwd ? { cwd } : {}), ...(agentRef && agentRef !== "main" ? { agentRef } : {}) });
    } catch (error) {
      this.setSnapshot({ ...this.state, creating: false });
      this.setError(isCompanyAccessFailure(error) ? this.texts().companyAccessUnavailable : this.texts().createFailed(messageOf(error).slice(0, CREATE_ERROR_UNITS)));
      return null;
    }
    const sessionId = textField(answer, "sessionId");
    this.setSnapshot({ ...this.state, creating: false });
    if (sessionId === "") return null;
    this.setView(sessionId, { items: [], task: null, resumed: true, readOnly: null });
    try {
      await this.host.reloadSessions();
    } catch (error) {
      this.setError(this.texts().createdListFailed(messageOf(error).slice(0, LIST_ERROR_UNITS)));
    }
    if (generation === this.viewGeneration) this.host.select(sessionId);
    return sessionId;
  }

  async forkConversation(sessionId: string): Promise<string | null> {
    const client = this.host.client();
    if (!client || !this.host.mayLeave()) return null;
    const generation = ++this.viewGeneration;
    try {
      const answer = await client.forkSession(sessionId);
      const forked = textField(answer, "sessionId");
      if (forked === "") return null;
      this.setView(forked, { items: historyItems(field(answer, "history")), task: null, resumed: true, readOnly: null });
      await this.host.reloadSessions();
      if (generation === this.viewGeneration) this.host.select(forked);
      return forked;
    } catch (error) {
      this.setError(messageOf(error));
      return null;
    }
  }

  /** A copy made onto another connection opens with the history it carried. */
  async adoptCopy(sessionId: string, history: unknown): Promise<void> {
    this.setView(sessionId, { items: historyItems(history), task: null, resumed: true, readOnly: null });
    await this.host.reloadSessions();
    this.host.select(sessionId);
  }

  /** Null when the row's field may close; else why the rename failed, shown beside the row. */
  async renameConversation(sessionId: string, title: string): Promise<string | null> {
    const client = this.host.client();
    const trimmed = title.trim();
    if (!client || trimmed === "") return null;
    try {
      await client.renameSession(sessionId, trimmed);
      await this.host.reloadSessions();
      return null;
    } catch (error) {
      return this.texts().renameFailed(messageOf(error).slice(0, CREATE_ERROR_UNITS));
    }
  }

  private forget(sessionId: string): void {
    if (this.host.selected() === sessionId) this.host.select(null);
    this.setView(sessionId, null);
  }

  // A failed archive keeps the conversation and its local state: hiding it
  // would report as done what the engine refused.
  async archiveConversation(sessionId: string): Promise<void> {
    const client = this.host.client();
    if (!client) return;
    try {
      await client.archiveSession(sessionId, true);
    } catch (error) {
      this.setError(this.texts().archiveFailed(messageOf(error)));
      return;
    }
    this.forget(sessionId);
    await this.host.reloadSessions();
  }

  // Local state goes only once the engine deleted the conversation.
  async deleteConversation(sessionId: string): Promise<void> {
    const client = this.host.client();
    if (!client || !this.host.confirm(this.host.text("deleteConfirm"))) return;
    try {
      await client.deleteSession(sessionId);
    } catch (error) {
      this.setError(this.texts().deleteFailed(messageOf(error)));
      return;
    }
    this.forget(sessionId);
    await this.host.reloadSessions();
  }
}
