// From a typed message to the engine: retries while the engine is between
// turns, steering a running turn, queueing what cannot go now, and the
// follow-ups that go when a turn ends.
import type { JsonObject } from "../../../lib/json";
import type { EngineClient } from "../../engine/client";
import { isObject } from "../../../lib/json";
import { companyAccessFailure, requestFailureNotice } from "../failures/turnFailures";
import type { TranscriptAttachment } from "../transcript/transcriptItems";
import { sendTexts } from "./sendTexts";
import type { TalkModel } from "./TalkModel";
import type { QueuedFollowUp } from "./talkState";
import { withEntry } from "./talkState";
import { isActiveTaskState } from "./taskStates";
import { DURABLE_COMMANDS, isUncertainOutcome } from "./uncertainOutcome";
import { readWantedApproval } from "../cards/mergePendingApprovals";
import { readTaskApprovalState, withTaskApproval } from "../cards/taskApprovals";
import { historyItems } from "../transcript/historyItems";
import { rebuiltTranscript } from "./followConversations";

export type SendOutcome = "started" | "steered" | "queued" | "failed";

export interface SendOptions {
  readonly recordUser?: boolean;
  readonly requeueFrontOnBusy?: boolean;
  readonly pendingId?: string;
  readonly wireText?: string;
  readonly commandId?: string;
  // A staged model the engine could not take yet: the turn starts only when idle and on that model.
  readonly expected?: { readonly model: string; readonly effort: string };
}

export const MAX_BUSY_RETRIES = 4;
export const RETRY_STEP_MS = 120;
const BUSY = -32002;

const codeOf = (error: unknown): number | undefined =>
  isObject(error) && typeof error.code === "number" ? error.code : undefined;
const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export class SendPath {
  private counter = 0;
  readOnly: (sessionId: string) => boolean = () => false;
  private readonly retrying = new Set<string>();
  wait: (ms: number) => Promise<void> = (ms) => new Promise((done) => setTimeout(done, ms));
  uuid: () => string = () => crypto.randomUUID();

  constructor(private readonly model: TalkModel) {
    model.sendFollowUp = (sessionId, followUp) => void this.sendFollowUp(sessionId, followUp);
  }

  private get texts() {
    return sendTexts(this.model.window.locale);
  }

  newPendingId(): string {
    this.counter += 1;
    return `pending-${Date.now()}-${this.counter}`;
  }

  private notice(sessionId: string, text: string): void {
    this.model.push(sessionId, { kind: "notice", text });
  }

  private queue(sessionId: string, followUp: QueuedFollowUp, front: boolean): void {
    const queued = this.model.state.queued.get(sessionId) ?? [];
    this.model.patch({
      queued: withEntry(this.model.state.queued, sessionId, front ? [followUp, ...queued] : [...queued, followUp]),
    });
  }

  private knownTurn(sessionId: string, turnId?: string): boolean {
    const active = this.model.activeTurnIds.get(sessionId);
    const task = this.model.state.taskStates.get(sessionId);
    if (turnId === undefined) return active !== undefined || isActiveTaskState(task);
    return turnId === active || (isActiveTaskState(task) && task.turnId === turnId);
  }

  private removeUserItem(sessionId: string, pendingId: string): void {
    const items = this.model.transcriptOf(sessionId);
    this.model.setTranscript(
      sessionId,
      items.filter((item) => item.kind !== "user" || item.pendingId !== pendingId),
    );
  }

  private hasUserItem(sessionId: string, pendingId: string): boolean {
    return this.model.transcriptOf(sessionId).some((item) => item.kind === "user" && item.pendingId === pendingId);
  }

  async sendMessage(
    sessionId: string,
    text: string,
    attachments: readonly JsonObject[] = [],
    options: SendOptions = {},
  ): Promise<SendOutcome> {
    const client = this.model.client;
    if (!client?.connected) throw new Error(this.texts.notConnected);
    if (this.readOnly(sessionId)) throw new Error(this.texts.readOnly);
    if (attachments.length > 0 && !client.supportsFeature("composer.attachments.v1")) {
      throw new Error(this.texts.noAttachments);
    }
    const wireText = options.wireText ?? text;
    const useSubmit = client.supports("session.submit");
    const durable = client.supportsFeature(DURABLE_COMMANDS);
    const commandIds = client.supportsFeature("sessions.command-idempotency.v1") || options.commandId !== undefined;
    const pendingId = options.pendingId ?? this.newPendingId();
    let commandId = commandIds ? (options.commandId ?? this.uuid()) : undefined;
    const renew = () => {
      if (commandId !== undefined) commandId = this.uuid();
    };
    if (options.recordUser !== false) {
      const shown = attachments.map((each): TranscriptAttachment => ({
        kind: each.kind === "image" || each.kind === "directory" ? each.kind : "file",
        name: typeof each.name === "string" ? each.name : "",
      }));
      this.model.push(sessionId, { kind: "user", text, pendingId, ...(shown.length ? { attachments: shown } : {}) });
    }
    this.model.setBusy(sessionId, true);
    // Attachments leave without what only the desktop needs; their id travels as `clientId`.
    const wireAttachments = attachments.map(({ id, name: _name, byteSize: _size, ...rest }) => ({
      ...rest,
      ...(id !== undefined ? { clientId: id } : {}),
    }));
    const followUp = (): QueuedFollowUp => ({
      id: pendingId,
      text,
      wireText,
      ...(attachments.length ? { attachments } : {}),
      recorded: true,
      ...(commandId !== undefined ? { commandId } : {}),
    });
    const queueIt = (turnKnown: boolean): SendOutcome => {
      this.model.pendingSends.delete(sessionId);
      this.queue(sessionId, followUp(), options.requeueFrontOnBusy === true);
      if (!turnKnown) this.model.setBusy(sessionId, false);
      return "queued";
    };

    let retries = 0;
    for (;;) {
      this.model.pendingSends.set(sessionId, { pendingId, commandId });
      try {
        const request = {
          sessionId,
          text: wireText,
          ...(wireAttachments.length ? { attachments: wireAttachments } : {}),
          ...(useSubmit && options.expected ? { mode: "start_if_idle" as const, expectedModel: options.expected.model, expectedEffort: options.expected.effort } : {}),
          commandId,
        };
        const reply = useSubmit ? await client.submit(request) : await client.send(request);
        const answer = isObject(reply) ? reply : {};
        if (answer.submission === "not_submitted") {
          if (answer.reason === "empty_input") {
            this.model.pendingSends.delete(sessionId);
            this.removeUserItem(sessionId, pendingId);
            this.model.setBusy(sessionId, false);
            throw new Error(this.texts.emptyInput);
          }
          const activeTurnId = typeof answer.activeTurnId === "string" ? answer.activeTurnId : undefined;
          const known = activeTurnId !== undefined && this.knownTurn(sessionId, activeTurnId);
          if (!known && retries < MAX_BUSY_RETRIES) {
            retries += 1;
            renew();
            await this.wait(retries * RETRY_STEP_MS);
            continue;
          }
          return queueIt(known);
        }
        this.model.pendingSends.delete(sessionId);
        this.model.clearPendingMark(sessionId, pendingId);
        if (answer.submission === "steered") return "steered";
        this.model.interruptRequested.delete(sessionId);
        this.model.window.reloadSessions();
        return "started";
      } catch (error) {
        if (error instanceof Error && error.message === this.texts.emptyInput) throw error;
        const outcome = await this.afterFailure(sessionId, error, {
          client,
          durable,
          pendingId,
          wireText,
          hasAttachments: attachments.length > 0,
          retries,
          commandIds,
          queueIt,
          followUp,
        });
        if (outcome === "again") {
          retries = this.lastRetries;
          renew();
          continue;
        }
        return outcome;
      }
    }
  }

  private lastRetries = 0;

  private async afterFailure(
    sessionId: string,
    error: unknown,
    send: {
      // The client the send went out on: after a lost connection the window holds none.
      client: EngineClient;
      // Read when the send went out: a closed client forgets what its engine offered.
      durable: boolean;
      pendingId: string;
      wireText: string;
      hasAttachments: boolean;
      retries: number;
      commandIds: boolean;
      queueIt: (known: boolean) => SendOutcome;
      followUp: () => QueuedFollowUp;
    },
  ): Promise<SendOutcome | "again"> {
    const client = send.client;
    const message = messageOf(error);
    if (codeOf(error) === BUSY && !this.model.interruptRequested.has(sessionId)) {
      if (!this.knownTurn(sessionId) && send.retries < MAX_BUSY_RETRIES) {
        const retries = send.retries + 1;
        await this.wait(retries * RETRY_STEP_MS);
        if (!this.knownTurn(sessionId)) {
          this.lastRetries = retries;
          return "again";
        }
      }
      const turnId = this.model.activeTurnIds.get(sessionId);
      if (!send.hasAttachments && turnId && client?.supports("session.steer")) {
        this.model.pendingSends.delete(sessionId);
        try {
          await client.steer({
            sessionId,
            text: send.wireText,
            expectedTurnId: turnId,
            commandId: send.commandIds ? this.uuid() : undefined,
          });
          this.model.clearPendingMark(sessionId, send.pendingId);
          return "steered";
        } catch (steerError) {
          if (codeOf(steerError) !== BUSY) {
            this.removeUserItem(sessionId, send.pendingId);
            const locale = this.model.window.locale;
            this.notice(
              sessionId,
              companyAccessFailure(locale, steerError) ?? requestFailureNotice(locale, steerError, false) ?? "",
            );
            this.model.setBusy(sessionId, false);
            return "failed";
          }
          if (!this.knownTurn(sessionId)) {
            this.lastRetries = 0;
            return "again";
          }
        }
      }
      return send.queueIt(this.knownTurn(sessionId));
    }
    if (isUncertainOutcome(message, send.durable, client.connected)) {
      this.model.pendingSends.delete(sessionId);
      this.model.markResumed(sessionId, false);
      const recorded = this.hasUserItem(sessionId, send.pendingId);
      this.queue(sessionId, { ...send.followUp(), recorded }, true);
      this.model.setBusy(sessionId, false);
      return "queued";
    }
    const pending = this.model.pendingSends.get(sessionId);
    this.model.pendingSends.delete(sessionId);
    const completed = pending?.completed === true;
    const locale = this.model.window.locale;
    const notice = companyAccessFailure(locale, error) ?? requestFailureNotice(locale, error, pending?.failureNotified === true);
    if (notice) this.notice(sessionId, notice);
    this.model.setBusy(sessionId, false);
    return completed ? "started" : "failed";
  }

  /** Sends text from the transcript, the dock tools or a decision card. */
  async sendIntoSession(sessionId: string, text: string): Promise<"sent" | "steered" | "queued" | "failed"> {
    const client = this.model.client;
    if (!client?.connected) throw new Error(this.texts.notConnected);
    if (client.supports("session.submit")) {
      const outcome = await this.sendMessage(sessionId, text);
      // A failed send is a failure, never "queued": the caller must offer a retry.
      return outcome === "started" ? "sent" : outcome;
    }
    const task = this.model.state.taskStates.get(sessionId);
    const turnId =
      isActiveTaskState(task) && task.state === "running" && typeof task.turnId === "string"
        ? task.turnId
        : this.model.activeTurnIds.get(sessionId);
    const busy = () => this.model.state.busy.has(sessionId) || isActiveTaskState(this.model.state.taskStates.get(sessionId));
    if (busy() && turnId && client.supports("session.steer")) {
      try {
        await client.steer({ sessionId, text, expectedTurnId: turnId });
        this.model.push(sessionId, { kind: "user", text });
        return "steered";
      } catch (error) {
        if (codeOf(error) !== BUSY) throw error;
        if (!busy()) return (await this.sendMessage(sessionId, text)) === "failed" ? "failed" : "sent";
      }
    }
    if (busy()) {
      const pendingId = this.newPendingId();
      this.model.push(sessionId, { kind: "user", text, pendingId });
      this.queue(sessionId, { id: pendingId, text, wireText: text, recorded: true }, false);
      return "queued";
    }
    return (await this.sendMessage(sessionId, text)) === "failed" ? "failed" : "sent";
  }

  private async sendFollowUp(sessionId: string, followUp: QueuedFollowUp): Promise<void> {
    try {
      await this.sendMessage(sessionId, followUp.text, followUp.attachments ?? [], {
        recordUser: !followUp.recorded,
        requeueFrontOnBusy: true,
        pendingId: followUp.id,
        wireText: followUp.wireText,
        commandId: followUp.commandId,
      });
    } catch (error) {
      this.queue(sessionId, followUp, true);
      this.model.setBusy(sessionId, false);
      this.notice(sessionId, `retry: ${messageOf(error)}`);
    }
  }

  cancelQueued(sessionId: string, index: number): void {
    const queued = this.model.state.queued.get(sessionId) ?? [];
    const followUp = queued[index];
    if (!followUp) return;
    this.model.patch({ queued: withEntry(this.model.state.queued, sessionId, queued.filter((_, at) => at !== index)) });
    if (!followUp.recorded) return;
    this.removeUserItem(sessionId, followUp.id);
    this.notice(sessionId, this.texts.canceledFollowUp);
  }

  async retryQueued(sessionId: string, index: number): Promise<void> {
    const followUp = (this.model.state.queued.get(sessionId) ?? [])[index];
    if (!followUp || this.model.state.busy.has(sessionId)) return;
    const key = `${sessionId}\u0000${followUp.id}`;
    if (this.retrying.has(key)) return;
    this.retrying.add(key);
    try {
      if (!this.model.resumed.has(sessionId)) await this.resumeAndRebuild(sessionId, this.texts.reconnectedRetry);
      const queued = this.model.state.queued.get(sessionId) ?? [];
      this.model.patch({
        queued: withEntry(this.model.state.queued, sessionId, queued.filter((each) => each.id !== followUp.id)),
      });
      const client = this.model.client;
      const outcome = await this.sendMessage(sessionId, followUp.text, followUp.attachments ?? [], {
        recordUser: !followUp.recorded,
        pendingId: followUp.id,
        wireText: followUp.wireText,
        commandId: followUp.commandId,
      });
      // The engine may have run the first attempt after all: its history says what happened.
      if (followUp.commandId !== undefined && outcome !== "queued") {
        if (this.model.client !== client) throw new Error(this.texts.reconnectedReconcile);
        await this.resumeAndRebuild(sessionId, this.texts.reconnectedReconcile);
      }
    } catch (error) {
      this.notice(sessionId, `retry: ${messageOf(error)}`);
    } finally {
      this.retrying.delete(key);
    }
  }

  private async resumeAndRebuild(sessionId: string, reconnected: string): Promise<void> {
    const client = this.model.client;
    if (!client?.connected) throw new Error(this.texts.notConnected);
    const reply = await client.resumeSession(sessionId);
    if (this.model.client !== client) throw new Error(reconnected);
    const answer = isObject(reply) ? reply : {};
    this.model.markResumed(sessionId, true);
    const task = isObject(answer.task) ? answer.task : null;
    if (task) this.model.patch({ taskStates: withEntry(this.model.state.taskStates, sessionId, { ...task, sessionId }) });
    const approval = readTaskApprovalState(answer.taskApprovalState);
    if (approval) this.model.patch({ taskApprovals: withTaskApproval(this.model.state.taskApprovals, sessionId, approval) });
    const pending = Array.isArray(answer.pendingApprovals) ? answer.pendingApprovals.flatMap(readWantedApproval) : null;
    this.model.setTranscript(
      sessionId,
      rebuiltTranscript(historyItems(answer.history), this.model.transcriptOf(sessionId), task, sessionId, pending),
    );
  }

  async interruptSession(sessionId: string): Promise<boolean> {
    const client = this.model.client;
    this.model.interruptRequested.add(sessionId);
    try {
      if (!client?.connected) throw new Error(this.texts.notConnected);
      await client.interrupt(sessionId);
      return true;
    } catch (error) {
      this.model.interruptRequested.delete(sessionId);
      this.model.patch({ errorText: messageOf(error) });
      return false;
    }
  }
}
