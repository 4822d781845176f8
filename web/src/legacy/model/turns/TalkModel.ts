// The conversations' live state, changed by the engine's events in the
// order they arrive, and by the send path.
import { isObject, type JsonObject } from "../../../lib/json";
import { Store } from "../../../lib/store";
import type { EngineClient } from "../../engine/client";
import type { EngineEvent } from "../../engine/events";
import type { DockEvents } from "../dock/dockEvents";
import { supportsAgentDelegatedInteraction, supportsExternalDelegatedInteraction, supportsExternalQuestions, supportsTaskApprovals } from "../../engine/capabilities";
import { turnEndNotice, updateFailureMap, type FailureMap } from "../failures/turnFailures";
import { readDelegatedApproval, readQuestionRequest, isSafeId } from "../cards/delegatedRequests";
import { OUTCOMES, addRequest, applyPending, interruptTurn, resolve, type Outcome } from "../cards/interactionRegistry";
import { INACTIVE_TASK_APPROVAL, TaskApprovalGeneration, readTaskApprovalState, withTaskApproval } from "../cards/taskApprovals";
import { mergeFinalReply } from "./mergeFinalReply";
import { OutputBatches, appendOutput } from "./outputBatches";
import { EMPTY_TALK, type PendingSend, type QueuedFollowUp, type TalkState, type ContextMeter, withEntry, withMember } from "./talkState";
import { NO_WINDOW, finishedTurnNotification, type TalkWindow } from "./talkWindow";
import { finishedTaskState, isActiveTaskState, isNewerTaskState } from "./taskStates";
import { readUsage, textOf } from "./textRules";
import type { ApprovalItem, Transcript, TranscriptItem } from "./transcriptItems";

export const FOLLOW_UP_DELAY_MS = 50;

const str = (value: unknown): string => (typeof value === "string" ? value : "");

function readMeter(value: unknown): ContextMeter | null {
  if (!isObject(value)) return null;
  const { pct, lastInput, window } = value;
  if (typeof pct !== "number" || typeof lastInput !== "number" || typeof window !== "number") return null;
  return { pct, lastInput, window };
}

export class TalkModel extends Store<TalkState> {
  private clientSource: () => EngineClient | null = () => null;
  window: TalkWindow = NO_WINDOW;
  now: () => Date = () => new Date();
  // Sends the first queued follow-up after a turn ended; the send path sets it.
  sendFollowUp: (sessionId: string, followUp: QueuedFollowUp) => void = () => {};
  // Reloads the agent catalogue of the conversation in view.
  agentsChanged: (sessionId: string) => void = () => {};

  // Puts the tabs that turns announce into the extension dock.
  dock: DockEvents | null = null;
  // The window's store of external commands that wait for their outcome.
  commandRetries: { settle(commandId: string): void } | null = null;
  readonly activeTurnIds = new Map<string, string>();
  readonly pendingSends = new Map<string, PendingSend>();
  readonly interruptRequested = new Set<string>();
  // Conversations resumed on this connection; a retry resumes the others first.
  readonly resumed = new Set<string>();
  readonly generation = new TaskApprovalGeneration();
  failures: FailureMap = new Map();
  private readonly output = new OutputBatches((sessionId) => this.flush(sessionId));

  constructor() {
    super(EMPTY_TALK);
  }

  get client(): EngineClient | null {
    return this.clientSource();
  }

  set client(client: EngineClient | null) {
    this.clientSource = () => client;
  }

  /** Follows whatever client the lifecycle holds now. */
  useClientOf(source: () => EngineClient | null): void {
    this.clientSource = source;
  }

  get state(): TalkState {
    return this.getSnapshot();
  }

  patch(change: Partial<TalkState>): void {
    this.setSnapshot({ ...this.state, ...change });
  }

  transcriptOf(sessionId: string): Transcript {
    return this.state.transcripts.get(sessionId) ?? [];
  }

  setTranscript(sessionId: string, items: Transcript): void {
    this.patch({ transcripts: withEntry(this.state.transcripts, sessionId, items) });
  }

  push(sessionId: string, item: TranscriptItem): void {
    this.setTranscript(sessionId, [...this.transcriptOf(sessionId), item]);
  }

  markResumed(sessionId: string, resumed: boolean): void {
    if (resumed) this.resumed.add(sessionId);
    else this.resumed.delete(sessionId);
  }

  setBusy(sessionId: string, busy: boolean): void {
    this.patch({ busy: withMember(this.state.busy, sessionId, busy) });
  }

  flush(sessionId: string): void {
    const batch = this.output.take(sessionId);
    if (batch) this.setTranscript(sessionId, appendOutput(this.transcriptOf(sessionId), batch));
  }

  /** Everything this handler wrote belongs to one connection. */
  reset(keepQueued: boolean): void {
    this.output.clear();
    this.activeTurnIds.clear();
    this.pendingSends.clear();
    this.interruptRequested.clear();
    this.resumed.clear();
    this.generation.advance();
    this.setSnapshot({ ...EMPTY_TALK, queued: keepQueued ? this.state.queued : EMPTY_TALK.queued });
  }

  dispatch = (event: EngineEvent): void => {
    const sessionId = str(event.sessionId);
    const isOutput = event.method === "event.notice" && event.category === "output";
    if (sessionId && !isOutput) this.flush(sessionId);
    switch (event.method) {
      case "event.session_changed":
        return this.window.reloadSessions();
      case "event.turn_start":
        return this.turnStarted(sessionId, str(event.turnId));
      case "event.task_state":
        return this.taskStateArrived(sessionId, event);
      case "event.task_approval_state":
        return this.taskApprovalArrived(sessionId, event);
      case "event.text":
        return this.appendText(sessionId, str(event.delta));
      case "event.tool":
        return this.push(sessionId, { kind: "tool", name: str(event.name), preview: textOf(event.preview) });
      case "event.notice":
        if (isOutput) return this.output.add(sessionId, textOf(event.text));
        return this.push(sessionId, { kind: "notice", text: textOf(event.text) });
      case "event.diff":
        this.push(sessionId, { kind: "diff", text: textOf(event.text) });
        return this.dock?.diff(sessionId, textOf(event.text));
      case "event.surface":
        return this.dock?.surface(sessionId, event);
      case "event.turn_end":
        return this.turnEnded(sessionId, event);
      case "approval.request":
        return this.approvalRequested(sessionId, event);
      case "event.agents_changed":
        if (sessionId && this.window.selectedSessionId() === sessionId) this.agentsChanged(sessionId);
        return;
      case "external.event.turn_end":
        return this.externalTurnEnded(event);
      case "external.event.command_committed":
      case "external.event.command_failed":
        if (typeof event.commandId === "string") this.commandRetries?.settle(event.commandId);
        return;
      default:
        return this.delegatedEvent(event);
    }
  };

  private turnStarted(sessionId: string, turnId: string): void {
    if (turnId) {
      this.activeTurnIds.set(sessionId, turnId);
      const pending = this.pendingSends.get(sessionId);
      if (pending && !pending.turnId) pending.turnId = turnId;
    }
    this.setBusy(sessionId, true);
  }

  private taskStateArrived(sessionId: string, state: JsonObject): void {
    const { method: _method, ...record } = state;
    if (!isNewerTaskState(this.state.taskStates.get(sessionId), record)) return;
    this.patch({ taskStates: withEntry(this.state.taskStates, sessionId, record) });
    if (isActiveTaskState(record)) {
      if (typeof record.turnId === "string") this.activeTurnIds.set(sessionId, record.turnId);
      this.setBusy(sessionId, true);
      return;
    }
    this.activeTurnIds.delete(sessionId);
    this.setBusy(sessionId, false);
    this.dropTaskApproval(sessionId);
  }

  private dropTaskApproval(sessionId: string): void {
    this.generation.advance(sessionId);
    this.patch({ taskApprovals: withTaskApproval(this.state.taskApprovals, sessionId, INACTIVE_TASK_APPROVAL) });
  }

  private taskApprovalArrived(sessionId: string, event: JsonObject): void {
    if (!supportsTaskApprovals(this.client)) return;
    this.generation.advance(sessionId);
    const state = readTaskApprovalState(event);
    if (!state) return;
    this.patch({ taskApprovals: withTaskApproval(this.state.taskApprovals, sessionId, state) });
  }

  private appendText(sessionId: string, delta: string): void {
    const items = this.transcriptOf(sessionId);
    const last = items[items.length - 1];
    if (last?.kind === "text") this.setTranscript(sessionId, [...items.slice(0, -1), { kind: "text", text: last.text + delta }]);
    else this.push(sessionId, { kind: "text", text: delta });
  }

  private markUnseen(sessionId: string): void {
    if (this.window.selectedSessionId() === sessionId) return;
    if (!this.window.placeOf(sessionId)?.spaceReachable) return;
    this.window.markUnseen(sessionId);
  }

  private approvalRequested(sessionId: string, event: JsonObject): void {
    const approvalId = str(event.approvalId);
    if (!approvalId) return;
    let item: ApprovalItem = {
      kind: "approval",
      approvalId,
      question: textOf(event.question),
      allowAlways: event.allowAlways === true,
      ...(isObject(event.presentation) ? { presentation: event.presentation } : {}),
      ...(typeof event.expiresAt === "string" ? { expiresAt: event.expiresAt } : {}),
    };
    if (supportsTaskApprovals(this.client) && isObject(event.taskApproval)) {
      const offer = event.taskApproval;
      item = {
        ...item,
        taskApproval: { toolFamily: str(offer.toolFamily), summary: str(offer.summary), durationMs: Number(offer.durationMs) },
        allowForTask: event.allowForTask === true,
      };
    }
    const items = this.transcriptOf(sessionId);
    const at = items.findIndex((entry) => entry.kind === "approval" && entry.approvalId === approvalId);
    if (at < 0) {
      this.push(sessionId, item);
    } else {
      const old = items[at] as ApprovalItem;
      const kept = { ...item, answered: old.answered, taskApprovalCommandId: old.taskApprovalCommandId };
      this.setTranscript(sessionId, items.map((entry, index) => (index === at ? kept : entry)));
    }
    this.markUnseen(sessionId);
  }

  private belongsToRunningTurn(sessionId: string, turnId: string): boolean {
    if (!turnId) return true;
    const active = this.activeTurnIds.get(sessionId);
    if (active) return active === turnId;
    const task = this.state.taskStates.get(sessionId);
    return !task || task.turnId === turnId;
  }

  private turnEnded(sessionId: string, event: JsonObject): void {
    const turnId = str(event.turnId);
    if (!this.belongsToRunningTurn(sessionId, turnId)) return;
    this.dropTaskApproval(sessionId);
    const error = str(event.error);
    const status = str(event.status);
    const notice = turnEndNotice(this.window.locale, error || null, status || null);
    const pending = this.pendingSends.get(sessionId);
    if (pending && turnId && pending.turnId === turnId) {
      pending.completed = true;
      if (notice) pending.failureNotified = true;
      this.clearPendingMark(sessionId, pending.pendingId);
    }
    this.activeTurnIds.delete(sessionId);
    this.failures = updateFailureMap(this.failures, sessionId, error || null, status || null);

    let items = mergeFinalReply(this.transcriptOf(sessionId), str(event.reply));
    items = items.map((item) => (item.kind === "approval" && item.answered === undefined ? { ...item, answered: "expired" } : item));
    if (notice) items = [...items, { kind: "notice", text: notice }];
    this.setTranscript(sessionId, [...items, { kind: "end", usage: readUsage(event.usage) }]);
    this.setBusy(sessionId, false);
    const meter = readMeter(event.ctx);
    if (meter) this.patch({ contextMeters: withEntry(this.state.contextMeters, sessionId, meter) });

    const task = this.state.taskStates.get(sessionId);
    if (isActiveTaskState(task) && (!turnId || task.turnId === turnId)) {
      const stopRequested = this.interruptRequested.has(sessionId);
      this.patch({ taskStates: withEntry(this.state.taskStates, sessionId, finishedTaskState(task, { stopRequested, error, status }, this.now())) });
    }
    this.interruptRequested.delete(sessionId);

    const [next, ...rest] = this.state.queued.get(sessionId) ?? [];
    if (next) {
      // Taken off at once, so nothing else can send it a second time.
      this.patch({ queued: withEntry(this.state.queued, sessionId, rest) });
      this.setBusy(sessionId, true);
      setTimeout(() => this.sendFollowUp(sessionId, next), FOLLOW_UP_DELAY_MS);
    }
    if (this.window.selectedSessionId() !== sessionId) {
      this.markUnseen(sessionId);
      const place = this.window.placeOf(sessionId);
      const note = place?.spaceReachable ? finishedTurnNotification(place, str(event.reply), this.window.locale) : null;
      if (note) this.window.notify(note.title, note.body);
    }
  }

  clearPendingMark(sessionId: string, pendingId: string): void {
    const items = this.transcriptOf(sessionId);
    if (!items.some((item) => item.kind === "user" && item.pendingId === pendingId)) return;
    this.setTranscript(
      sessionId,
      items.map((item) => {
        if (item.kind !== "user" || item.pendingId !== pendingId) return item;
        const { pendingId: _cleared, ...rest } = item;
        return rest;
      }),
    );
  }

  /** What the ended turn still asked is no longer answerable, in the session asked or the one it continued in. */
  private externalTurnEnded(event: EngineEvent): void {
    if (!isSafeId(event.sessionId) || !isSafeId(event.turnId)) return;
    const sessionIds = isSafeId(event.requestedSessionId) ? [event.sessionId, event.requestedSessionId] : [event.sessionId];
    const now = this.now().getTime();
    this.patch({
      questions: interruptTurn(this.state.questions, sessionIds, event.turnId, now),
      delegatedApprovals: interruptTurn(this.state.delegatedApprovals, sessionIds, event.turnId, now),
    });
  }

  private delegatedEvent(event: EngineEvent): void {
    const now = this.now().getTime();
    const { method } = event;
    const agent = supportsAgentDelegatedInteraction(this.client);
    const external = supportsExternalDelegatedInteraction(this.client);
    const questions = supportsExternalQuestions(this.client);
    if (method === "agent.approval.request" || method === "external.approval.request") {
      const allowed = method === "agent.approval.request" ? agent && event.interactionKind === "agent" : external;
      // An external approval without a parent belongs to the external session view.
      const request = allowed ? readDelegatedApproval(event) : null;
      if (request) this.patch({ delegatedApprovals: addRequest(this.state.delegatedApprovals, request.approvalId, request, now) });
      return;
    }
    if (method === "agent.question.request" || method === "external.question.request") {
      const allowed =
        method === "agent.question.request"
          ? agent && event.interactionKind === "agent"
          : questions && (event.parentSessionId === undefined || external);
      const request = allowed ? readQuestionRequest(event) : null;
      if (request) this.patch({ questions: addRequest(this.state.questions, request.questionId, request, now) });
      return;
    }
    const outcome = OUTCOMES.includes(event.outcome as Outcome) ? (event.outcome as Outcome) : null;
    const ids = isSafeId(event.sessionId) && isSafeId(event.turnId);
    if (!outcome || !ids) return;
    const { sessionId, turnId } = event as unknown as { sessionId: string; turnId: string };
    if ((method === "agent.approval.resolved" && agent) || (method === "external.approval.resolved" && external)) {
      if (isSafeId(event.approvalId)) this.patch({ delegatedApprovals: resolve(this.state.delegatedApprovals, event.approvalId, sessionId, turnId, outcome) });
    } else if ((method === "agent.question.resolved" || method === "external.question.resolved") && (agent || questions)) {
      if (isSafeId(event.questionId)) this.patch({ questions: resolve(this.state.questions, event.questionId, sessionId, turnId, outcome) });
    }
  }

  /** What a snapshot says is still pending replaces the window's view of it. */
  applySnapshot = (reply: JsonObject): void => {
    const now = this.now().getTime();
    this.generation.advance();
    let taskApprovals: TalkState["taskApprovals"] = new Map();
    for (const entry of Array.isArray(reply.taskApprovalStates) ? reply.taskApprovalStates : []) {
      const state = readTaskApprovalState(entry);
      if (state && isObject(entry) && typeof entry.sessionId === "string") taskApprovals = withTaskApproval(taskApprovals, entry.sessionId, state);
    }
    const list = (key: string) => (Array.isArray(reply[key]) ? (reply[key] as unknown[]) : []);
    const questions = [...list("externalQuestions"), ...list("agentQuestions")]
      .map(readQuestionRequest)
      .flatMap((request) => (request ? [{ id: request.questionId, request }] : []));
    const approvals = list("agentApprovals")
      .map(readDelegatedApproval)
      .flatMap((request) => (request ? [{ id: request.approvalId, request }] : []));
    this.patch({
      taskApprovals,
      questions: applyPending(this.state.questions, questions, now),
      delegatedApprovals: applyPending(this.state.delegatedApprovals, approvals, now),
    });
  };
}
