// The coding sessions of this computer as the window holds them: the list by
// source, the selected session's transcript, its live activity, and the
// commands that continue, steer, stop or remove it. Only the personal Space
// shows them; answers that are no longer the newest are dropped.

import { Store } from "../../../lib/store";
import type { EngineClient } from "../../engine";
import type { EngineEvent } from "../../engine/events";
import type { ExternalCommandMethod, ExternalCommandRetryStore } from "../../engine/externalCommandRetryStore";
import { activityAtTurnStart, approvalOf, noticeItem, toolItem, withTextDelta, type ActivityItem, type ExternalApproval } from "./externalActivity";
import { readPage, readTranscript, type ExternalSession, type ExternalSource, type ExternalTranscript } from "./externalRecords";
import { cut, interruptKey, isUncertainOutcome, messageOf, steerKey, submitKey, type Phase } from "./externalRules";

export const LIST_DELAY_MS = 180;
export const DURABLE_COMMANDS = "external.sessions.command-idempotency.durable.v2";
export const RUNTIME_REMOVE = "external.sessions.runtime-remove.v1";
export const LAUNCH_OPTIONS = "external.sessions.launch-options.v1";

// Tests hand in a stand-in with only the members used here.
export type ExternalClient = EngineClient;

export interface ExternalState {
  readonly sources: readonly ExternalSource[] | null;
  readonly sessions: readonly ExternalSession[];
  readonly sourceId: string;
  readonly search: string;
  readonly nextCursor: string | null;
  readonly listLoading: boolean;
  readonly moreLoading: boolean;
  readonly listError: string;
  readonly selectedId: string | null;
  readonly transcript: ExternalTranscript | null;
  readonly transcriptLoading: boolean;
  readonly viewError: string;
  readonly creatingKind: string | null;
  // The session whose terminal another surface asked to show.
  readonly terminalFor: string | null;
  readonly turnIds: Readonly<Record<string, string>>;
  readonly phases: Readonly<Record<string, Phase>>;
  readonly activity: Readonly<Record<string, readonly ActivityItem[]>>;
  readonly approvals: Readonly<Record<string, ExternalApproval>>;
  readonly errors: Readonly<Record<string, string>>;
}

export interface ExternalHost {
  // Whether the view is shown with a ready engine, and the active Space is the personal one.
  readonly active: () => boolean;
  readonly personal: () => boolean;
  readonly text: (key: string) => string;
  readonly confirm: (question: string) => boolean;
  readonly retries: ExternalCommandRetryStore;
  // The folder a new managed session works in, or null when none was chosen.
  readonly pickWorkspace: (title: string) => Promise<string | null>;
  readonly now?: () => number;
}

const INITIAL: ExternalState = {
  sources: null,
  sessions: [],
  sourceId: "runtime",
  search: "",
  nextCursor: null,
  listLoading: false,
  moreLoading: false,
  listError: "",
  selectedId: null,
  transcript: null,
  transcriptLoading: false,
  viewError: "",
  creatingKind: null,
  terminalFor: null,
  turnIds: {},
  phases: {},
  activity: {},
  approvals: {},
  errors: {},
};

const without = <T>(record: Readonly<Record<string, T>>, ...keys: string[]): Record<string, T> => {
  const next = { ...record };
  for (const key of keys) delete next[key];
  return next;
};

export class ExternalSessionsModel extends Store<ExternalState> {
  private client: ExternalClient | null = null;
  private unlisten: (() => void) | null = null;
  private listRequest = 0;
  private readRequest = 0;
  private listTimer: ReturnType<typeof setTimeout> | null = null;
  private itemCounter = 0;

  constructor(private readonly host: ExternalHost) {
    super(INITIAL);
  }

  private get state(): ExternalState {
    return this.getSnapshot();
  }

  private update(change: Partial<ExternalState>): void {
    this.setSnapshot({ ...this.state, ...change });
  }

  private setError(sessionId: string | null, message: string): void {
    if (sessionId === null) this.update({ viewError: cut(message) });
    else this.update({ errors: { ...this.state.errors, [sessionId]: cut(message) } });
  }

  private setPhase(sessionId: string, phase: Phase): void {
    this.update({ phases: phase === "" ? without(this.state.phases, sessionId) : { ...this.state.phases, [sessionId]: phase } });
  }

  /** A new connection starts from nothing. */
  attach(client: ExternalClient | null): void {
    this.unlisten?.();
    this.client = client;
    this.unlisten = client ? client.onServerEvent((event) => this.handleEvent(event)) : null;
    this.listRequest += 1;
    this.readRequest += 1;
    this.cancelTimer();
    this.setSnapshot({ ...INITIAL, sourceId: this.state.sourceId, search: this.state.search });
  }

  dispose(): void {
    this.cancelTimer();
    this.unlisten?.();
    this.unlisten = null;
    this.client = null;
  }

  selected(): ExternalSession | null {
    return this.state.sessions.find((session) => session.id === this.state.selectedId) ?? null;
  }

  sourceOf(session: ExternalSession | null): ExternalSource | null {
    return this.state.sources?.find((source) => source.id === session?.sourceId) ?? null;
  }

  private serves(method: string): boolean {
    return this.client?.supports(method) === true;
  }

  private hasFeature(name: string): boolean {
    return this.client?.supportsFeature(name) === true;
  }

  // --- listing ---

  private cancelTimer(): void {
    if (this.listTimer !== null) clearTimeout(this.listTimer);
    this.listTimer = null;
  }

  /** Runs the listing again: on showing the view, a change of source, search, Space or locale, or a refresh. */
  relist(): void {
    this.cancelTimer();
    const request = ++this.listRequest;
    if (!this.client || !this.host.active()) return;
    if (!this.host.personal()) {
      this.update({ sources: null, sessions: [], nextCursor: null, listError: "", listLoading: false });
      return;
    }
    if (this.state.sourceId === "runtime" && !this.serves("external.sessions.create")) {
      this.selectSource("codex");
      return;
    }
    this.update({ nextCursor: null, listError: "", listLoading: true });
    this.listTimer = setTimeout(() => void this.list(request), LIST_DELAY_MS);
  }

  private async list(request: number): Promise<void> {
    this.listTimer = null;
    const client = this.client;
    if (!client) return;
    const { sourceId, search } = this.state;
    const trimmed = search.trim();
    try {
      const answer = await client.listExternalSessions({ sourceId, search: trimmed === "" ? undefined : trimmed });
      if (request !== this.listRequest || client !== this.client) return;
      if (answer === null) {
        this.update({ sources: null, sessions: [], nextCursor: null, listError: this.host.text("externalSessionsOldEngine") });
      } else {
        const page = readPage(answer);
        this.update({ sources: page.sources, sessions: page.sessions, nextCursor: page.nextCursor });
      }
    } catch (error) {
      if (request === this.listRequest && client === this.client) this.update({ listError: messageOf(error) });
    } finally {
      if (request === this.listRequest && client === this.client) this.update({ listLoading: false });
    }
  }

  async loadMore(): Promise<void> {
    const client = this.client;
    const { nextCursor: cursor, sourceId, search, listLoading, moreLoading } = this.state;
    if (!client || cursor === null || listLoading || moreLoading || !this.host.personal()) return;
    const request = this.listRequest;
    this.update({ moreLoading: true });
    const trimmed = search.trim();
    try {
      const answer = await client.listExternalSessions({ sourceId, search: trimmed === "" ? undefined : trimmed, cursor });
      if (request !== this.listRequest || client !== this.client) return;
      if (answer === null) {
        this.update({ nextCursor: null, listError: this.host.text("externalSessionsOldEngine") });
        return;
      }
      const page = readPage(answer);
      const known = new Set(this.state.sessions.map((session) => session.id));
      this.update({ sessions: [...this.state.sessions, ...page.sessions.filter((session) => !known.has(session.id))], nextCursor: page.nextCursor });
    } catch (error) {
      if (request === this.listRequest && client === this.client) this.update({ nextCursor: null, listError: messageOf(error) });
    } finally {
      this.update({ moreLoading: false });
    }
  }

  setSearch(search: string): void {
    this.update({ search });
    this.relist();
  }

  refresh(): void {
    this.relist();
  }

  selectSource(sourceId: string): void {
    this.readRequest += 1;
    this.update({ sourceId, selectedId: null, transcript: null, transcriptLoading: false, viewError: "" });
    this.relist();
  }

  // --- the selected session ---

  select(sessionId: string | null): void {
    this.update({ selectedId: sessionId, search: sessionId === null ? this.state.search : "" });
    if (sessionId === null) {
      this.readRequest += 1;
      this.update({ transcript: null, transcriptLoading: false, viewError: "" });
      return;
    }
    void this.read(sessionId);
  }

  private replaceSession(session: ExternalSession): void {
    const sessions = this.state.sessions.some((entry) => entry.id === session.id)
      ? this.state.sessions.map((entry) => (entry.id === session.id ? session : entry))
      : [session, ...this.state.sessions];
    this.update({ sessions, activity: { ...this.state.activity, [session.id]: [] } });
  }

  async read(sessionId: string): Promise<void> {
    const client = this.client;
    if (!client) return;
    if (!this.serves("external.sessions.read")) {
      this.update({ transcript: null, transcriptLoading: false });
      this.setError(sessionId, this.host.text("externalSessionsOldEngine"));
      return;
    }
    const request = ++this.readRequest;
    this.update({ transcriptLoading: true, errors: without(this.state.errors, sessionId) });
    try {
      const transcript = readTranscript(await client.readExternalSession(sessionId));
      if (request !== this.readRequest || client !== this.client) return;
      this.update({ transcript });
      if (transcript) this.replaceSession(transcript.session);
    } catch (error) {
      if (request !== this.readRequest || client !== this.client) return;
      this.update({ transcript: null });
      this.setError(sessionId, messageOf(error));
    } finally {
      if (request === this.readRequest && client === this.client) this.update({ transcriptLoading: false });
    }
  }

  async resume(): Promise<void> {
    const client = this.client;
    const session = this.selected();
    if (!client || !session) return;
    if (!this.serves("external.sessions.resume")) {
      this.setError(null, this.host.text("externalSessionsOldEngine"));
      return;
    }
    this.setPhase(session.id, "resume");
    this.update({ errors: without(this.state.errors, session.id) });
    try {
      const answer = await client.resumeExternalSession(session.id);
      if (client !== this.client) return;
      const transcript = answer === null ? null : readTranscript(answer);
      if (!transcript) {
        this.setError(session.id, this.host.text("externalSessionsOldEngine"));
        return;
      }
      this.replaceSession(transcript.session);
      this.update({ transcript });
    } catch (error) {
      this.setError(session.id, messageOf(error));
    } finally {
      this.setPhase(session.id, "");
    }
  }

  /** Starts a managed session in a chosen folder and shows it. */
  async start(agentKind: string, launch: unknown): Promise<void> {
    const client = this.client;
    if (!client) return;
    if (!this.serves("external.sessions.create") || !this.hasFeature(LAUNCH_OPTIONS)) {
      this.setError(null, this.host.text("externalSessionsOldEngine"));
      return;
    }
    const cwd = await this.host.pickWorkspace(this.host.text("externalSessionsChooseWorkspace"));
    if (!cwd) return;
    this.update({ creatingKind: agentKind, viewError: "" });
    try {
      const answer = await client.createExternalSession({ cwd, agentKind, launch });
      if (client !== this.client) return;
      const transcript = answer === null ? null : readTranscript(answer);
      if (!transcript) {
        this.setError(null, this.host.text("externalSessionsOldEngine"));
        return;
      }
      this.readRequest += 1;
      const others = this.state.sessions.filter((entry) => entry.id !== transcript.session.id);
      this.update({
        sourceId: "runtime",
        sessions: [transcript.session, ...others],
        activity: { ...this.state.activity, [transcript.session.id]: [] },
        transcript,
        selectedId: transcript.session.id,
      });
    } catch (error) {
      this.setError(null, messageOf(error));
    } finally {
      this.update({ creatingKind: null });
    }
  }

  // --- commands with durable ids ---

  private commandId(method: ExternalCommandMethod, sessionId: string, key: string): string | undefined {
    return this.hasFeature(DURABLE_COMMANDS) ? this.host.retries.begin(method, sessionId, key) : undefined;
  }

  // Settles a failed command's id unless the engine may have run it.
  private failed(client: ExternalClient, commandId: string | undefined, error: unknown): void {
    if (commandId !== undefined && !isUncertainOutcome(error, client.connected)) this.host.retries.settle(commandId);
  }

  private pushActivity(sessionId: string, item: ActivityItem, replace = false): void {
    const items = replace ? [item] : [...(this.state.activity[sessionId] ?? []), item];
    this.update({ activity: { ...this.state.activity, [sessionId]: items } });
  }

  /** Continues the selected session; fails with the message shown. */
  async submit(text: string): Promise<void> {
    const client = this.client;
    const session = this.selected();
    if (!client || !session) return;
    const transcript = this.state.transcript;
    if (!transcript || transcript.session.id !== session.id || transcript.readOnly || !this.serves("external.sessions.submit")) {
      const message = this.host.text("externalSessionsResumeFirstBody");
      this.setError(session.id, message);
      throw new Error(message);
    }
    this.setPhase(session.id, "turn");
    this.update({ errors: without(this.state.errors, session.id) });
    const now = this.host.now?.() ?? Date.now();
    this.pushActivity(session.id, { id: `external-user:${now}`, kind: "user", text }, true);
    const commandId = this.commandId("external.sessions.submit", session.id, submitKey(text));
    try {
      const answer = await client.submitExternalSession(session.id, text, commandId);
      if (commandId !== undefined) this.host.retries.settle(commandId);
      if (client !== this.client) return;
      const record = answer !== null && typeof answer === "object" ? (answer as Record<string, unknown>) : {};
      if (typeof record.error === "string" && record.error !== "") this.setError(session.id, record.error);
      const next = typeof record.sessionId === "string" && record.sessionId !== "" ? record.sessionId : null;
      if (next !== null && next !== session.id) void this.read(next);
    } catch (error) {
      this.failed(client, commandId, error);
      this.setError(session.id, messageOf(error));
      throw error;
    } finally {
      // The engine's turn start takes the phase over while a turn runs.
      if (this.state.phases[session.id] === "turn" && this.state.turnIds[session.id] === undefined) this.setPhase(session.id, "");
    }
  }

  async steer(text: string): Promise<void> {
    const client = this.client;
    const session = this.selected();
    if (!client || !session) return;
    if (this.sourceOf(session)?.capabilities.steer !== true || !this.serves("external.sessions.steer")) {
      const message = this.host.text("externalSessionsSteerUnavailable");
      this.setError(session.id, message);
      throw new Error(message);
    }
    this.update({ errors: without(this.state.errors, session.id) });
    this.itemCounter += 1;
    this.pushActivity(session.id, { id: `external-user:${this.host.now?.() ?? Date.now()}:${this.itemCounter}`, kind: "user", text });
    const expected = this.state.turnIds[session.id] ?? null;
    const commandId = this.commandId("external.sessions.steer", session.id, steerKey(text, expected));
    try {
      await client.steerExternalSession(session.id, text, expected ?? undefined, commandId);
      if (commandId !== undefined) this.host.retries.settle(commandId);
    } catch (error) {
      this.failed(client, commandId, error);
      this.setError(session.id, messageOf(error));
      throw error;
    }
  }

  async interrupt(): Promise<void> {
    const client = this.client;
    const session = this.selected();
    if (!client || !session || !this.serves("external.sessions.interrupt")) return;
    this.setPhase(session.id, "interrupt");
    this.update({ errors: without(this.state.errors, session.id) });
    const expected = this.state.turnIds[session.id] ?? null;
    const commandId = this.commandId("external.sessions.interrupt", session.id, interruptKey(expected));
    try {
      await client.interruptExternalSession(session.id, expected ?? undefined, commandId);
      if (commandId !== undefined) this.host.retries.settle(commandId);
      if (this.state.phases[session.id] === "interrupt") this.setPhase(session.id, "");
      void this.read(session.id);
    } catch (error) {
      this.failed(client, commandId, error);
      this.setError(session.id, messageOf(error));
      this.setPhase(session.id, "turn");
    }
  }

  canRemove(session: ExternalSession | null): boolean {
    return session?.sourceId === "runtime" && this.hasFeature(RUNTIME_REMOVE) && this.serves("external.sessions.remove");
  }

  async remove(): Promise<void> {
    const client = this.client;
    const session = this.selected();
    if (!client || !session || !this.canRemove(session)) return;
    const question = `${this.host.text("externalSessionsRemoveConfirm")}\n\n“${session.title}”?\n\n${this.host.text("externalSessionsRemoveWarning")}`;
    if (!this.host.confirm(question)) return;
    this.setPhase(session.id, "remove");
    try {
      await client.removeExternalSession(session.id);
      if (client !== this.client) return;
      const transcript = this.state.transcript?.session.id === session.id ? null : this.state.transcript;
      this.update({
        sessions: this.state.sessions.filter((entry) => entry.id !== session.id),
        transcript,
        activity: without(this.state.activity, session.id),
        approvals: without(this.state.approvals, session.id),
        selectedId: null,
      });
      this.refresh();
    } catch (error) {
      this.setError(session.id, messageOf(error));
    } finally {
      this.setPhase(session.id, "");
    }
  }

  async answerApproval(choice: "deny" | "allow" | "always"): Promise<void> {
    const client = this.client;
    const session = this.selected();
    const approval = session ? this.state.approvals[session.id] : undefined;
    if (!client || !session || !approval) return;
    try {
      await client.approvalReply(approval.approvalId, choice !== "deny", choice === "always");
      if (this.state.approvals[session.id]?.approvalId === approval.approvalId) this.update({ approvals: without(this.state.approvals, session.id) });
    } catch (error) {
      this.setError(session.id, messageOf(error));
    }
  }

  // --- engine events ---

  handleEvent(event: EngineEvent): void {
    const sessionId = typeof event.sessionId === "string" ? event.sessionId : "";
    const turnId = typeof event.turnId === "string" ? event.turnId : "";
    switch (event.method) {
      case "external.event.turn_start":
        this.update({
          turnIds: { ...this.state.turnIds, [sessionId]: turnId },
          phases: { ...this.state.phases, [sessionId]: "turn" },
          activity: { ...this.state.activity, [sessionId]: activityAtTurnStart(this.state.activity[sessionId] ?? []) },
          errors: without(this.state.errors, sessionId),
        });
        return;
      case "external.event.text":
        if (typeof event.delta === "string") this.update({ activity: { ...this.state.activity, [sessionId]: withTextDelta(this.state.activity[sessionId] ?? [], turnId, event.delta) } });
        return;
      case "external.event.tool":
        this.pushActivity(sessionId, toolItem(event, turnId, ++this.itemCounter));
        return;
      case "external.event.notice":
        this.pushActivity(sessionId, noticeItem(event, turnId, ++this.itemCounter));
        return;
      case "external.event.turn_end":
        this.turnEnded(event, sessionId, turnId);
        return;
      case "external.approval.request": {
        const approval = approvalOf(event);
        if (approval && event.parentSessionId === undefined) this.update({ approvals: { ...this.state.approvals, [sessionId]: approval } });
        return;
      }
      case "external.event.command_committed":
      case "external.event.command_failed":
        if (typeof event.commandId === "string") this.host.retries.settle(event.commandId);
        return;
    }
  }

  private turnEnded(event: EngineEvent, sessionId: string, _turnId: string): void {
    const requested = typeof event.requestedSessionId === "string" && event.requestedSessionId !== "" ? event.requestedSessionId : sessionId;
    this.update({
      turnIds: without(this.state.turnIds, sessionId, requested),
      approvals: without(this.state.approvals, requested),
      phases: without(this.state.phases, requested),
    });
    if (sessionId === requested) {
      if (this.state.selectedId === requested) void this.read(requested);
    } else {
      // The engine continued in a new session.
      if (this.state.selectedId === requested) this.select(sessionId);
      this.refresh();
    }
    // Set after the new read started, which clears the session's error.
    if (typeof event.error === "string" && event.error.trim() !== "") this.setError(requested, event.error.trim());
  }

  /** A terminal snapshot's state lands on the listed session. */
  noteSnapshot(sessionId: string, answer: unknown): void {
    const record = answer !== null && typeof answer === "object" ? (answer as Record<string, unknown>) : {};
    this.update({
      sessions: this.state.sessions.map((entry) =>
        entry.id === sessionId
          ? { ...entry, state: typeof record.state === "string" ? record.state : entry.state, updatedAt: typeof record.updatedAt === "string" ? record.updatedAt : entry.updatedAt }
          : entry,
      ),
    });
  }

  markSessionError(sessionId: string): void {
    this.update({ sessions: this.state.sessions.map((entry) => (entry.id === sessionId ? { ...entry, state: "error" } : entry)) });
  }

  /** A managed session another surface names, as "Continue live terminal" does. */
  focus(sessionId: string): void {
    if (!this.state.sessions.some((entry) => entry.id === sessionId) && this.state.sourceId !== "runtime") this.selectSource("runtime");
    this.update({ terminalFor: sessionId });
    this.select(sessionId);
  }

  /** The inspector took the request to show the terminal. */
  takeTerminalFocus(sessionId: string): boolean {
    if (this.state.terminalFor !== sessionId) return false;
    this.update({ terminalFor: null });
    return true;
  }
}
