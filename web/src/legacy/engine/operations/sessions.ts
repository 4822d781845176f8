import { callOptional, type EngineParams, type OperationHost } from "../operationHost";

export type ApprovalMode = "suggest" | "auto-edit" | "full-auto";

export interface CreateSessionOptions {
  readonly cwd?: string;
  readonly approval?: ApprovalMode;
  readonly agentRef?: string;
}

export interface SubmitRequest {
  readonly sessionId: string;
  readonly text: string;
  readonly attachments?: readonly unknown[];
  readonly mode?: "start_if_idle" | "start_or_steer";
  readonly expectedTurnId?: string;
  readonly expectedModel?: string;
  readonly expectedEffort?: string;
  readonly newTask?: boolean;
  readonly commandId?: string;
}

export interface SendRequest {
  readonly sessionId: string;
  readonly text: string;
  readonly attachments?: readonly unknown[];
  readonly commandId?: string;
}

export interface SteerRequest {
  readonly sessionId: string;
  readonly text: string;
  readonly expectedTurnId: string;
  readonly commandId?: string;
}

export interface ForkTarget {
  readonly targetProfileId?: string;
  readonly targetModel?: string;
  readonly targetSpaceId?: string;
  readonly transferHistory?: boolean;
}

// Team and room writes carry a command id so a resend is recognised.
export type TeamCommand = EngineParams & { readonly sessionId: string; readonly commandId?: string };

function withCommandId(record: TeamCommand): EngineParams {
  return { ...record, commandId: record.commandId ?? crypto.randomUUID() };
}

export const sessionOperations = {
  listSessions(this: OperationHost, cwd?: string): Promise<unknown> {
    return this.call("session.list", { cwd });
  },
  createSession(this: OperationHost, options: CreateSessionOptions = {}): Promise<unknown> {
    return this.call("session.create", { cwd: options.cwd, approval: options.approval, agentRef: options.agentRef });
  },
  // Engines with task approvals keep the approval mode themselves.
  resumeSession(this: OperationHost, sessionId: string, approval?: ApprovalMode): Promise<unknown> {
    const sent = this.supportsFeature("task.approvals.v1") ? undefined : approval;
    return this.call("session.resume", { sessionId, approval: sent });
  },
  readSession(this: OperationHost, sessionId: string): Promise<unknown> {
    return this.call("session.history", { sessionId });
  },
  submit(this: OperationHost, request: SubmitRequest): Promise<unknown> {
    const hasModel = request.expectedModel !== undefined;
    return this.call("session.submit", {
      sessionId: request.sessionId,
      text: request.text,
      attachments: request.attachments,
      mode: request.mode === "start_if_idle" ? request.mode : undefined,
      expectedTurnId: request.expectedTurnId,
      expectedModel: request.expectedModel,
      expectedEffort: hasModel ? (request.expectedEffort ?? "") : undefined,
      newTask: request.newTask === true ? true : undefined,
      commandId: request.commandId,
    });
  },
  send(this: OperationHost, request: SendRequest): Promise<unknown> {
    const { sessionId, text, attachments, commandId } = request;
    return this.call("session.send", { sessionId, text, attachments, commandId });
  },
  steer(this: OperationHost, request: SteerRequest): Promise<unknown> {
    const { sessionId, text, expectedTurnId, commandId } = request;
    return this.call("session.steer", { sessionId, text, expectedTurnId, commandId });
  },
  interrupt(this: OperationHost, sessionId: string, commandId?: string): Promise<unknown> {
    return this.call("session.interrupt", { sessionId, commandId });
  },
  setSessionModel(this: OperationHost, sessionId: string, model: string, effort?: string): Promise<unknown> {
    return this.call("session.set-model", { sessionId, model, effort });
  },
  setSessionApproval(this: OperationHost, sessionId: string, approval: ApprovalMode): Promise<unknown> {
    return this.call("session.set-approval", { sessionId, approval });
  },
  sessionContext(this: OperationHost, sessionId: string): Promise<unknown> {
    return this.call("session.context", { sessionId });
  },
  compactSession(this: OperationHost, sessionId: string): Promise<unknown> {
    return this.call("session.compact", { sessionId });
  },
  // `n`: how many sent user messages, from the chosen one to the end, go.
  rewindSession(this: OperationHost, sessionId: string, n: number): Promise<unknown> {
    return this.call("session.rewind", { sessionId, n });
  },
  forkSession(this: OperationHost, sessionId: string, target: ForkTarget = {}): Promise<unknown> {
    const { targetProfileId, targetModel, targetSpaceId, transferHistory } = target;
    return this.call("session.fork", { sessionId, targetProfileId, targetModel, targetSpaceId, transferHistory });
  },
  deleteSession(this: OperationHost, sessionId: string): Promise<unknown> {
    return this.call("session.delete", { sessionId });
  },
  archiveSession(this: OperationHost, sessionId: string, archived = true): Promise<unknown> {
    return this.call("session.archive", { sessionId, archived });
  },
  renameSession(this: OperationHost, sessionId: string, title: string): Promise<unknown> {
    return this.call("session.rename", { sessionId, title });
  },
  getConversationCodingLink(this: OperationHost, sessionId: string): Promise<unknown> {
    return this.call("session.coding-link.get", { sessionId });
  },
  setConversationCodingLink(this: OperationHost, sessionId: string, targetSessionId: string | null, expectedRevision: number | null): Promise<unknown> {
    return this.call("session.coding-link.set", { sessionId, targetSessionId, expectedRevision });
  },
  listSessionAgentTeam(this: OperationHost, sessionId: string): Promise<unknown> {
    return callOptional(this, "session.agents.list", { sessionId });
  },
  spawnSessionAgent(this: OperationHost, command: TeamCommand): Promise<unknown> {
    return this.call("session.agents.spawn", withCommandId(command));
  },
  messageSessionAgent(this: OperationHost, command: TeamCommand): Promise<unknown> {
    return this.call("session.agents.message", withCommandId(command));
  },
  interruptSessionAgent(this: OperationHost, sessionId: string, target: string): Promise<unknown> {
    return this.call("session.agents.interrupt", { sessionId, target });
  },
  createAgentRoom(this: OperationHost, command: TeamCommand): Promise<unknown> {
    return this.call("session.agent-rooms.create", withCommandId(command));
  },
  readAgentRoom(this: OperationHost, sessionId: string, room: string, limit = 50): Promise<unknown> {
    return this.call("session.agent-rooms.read", { sessionId, room, limit });
  },
  postAgentRoom(this: OperationHost, command: TeamCommand): Promise<unknown> {
    return this.call("session.agent-rooms.post", withCommandId(command));
  },
  closeAgentRoom(this: OperationHost, sessionId: string, room: string): Promise<unknown> {
    return this.call("session.agent-rooms.close", { sessionId, room });
  },
  revokeTaskApproval(this: OperationHost, sessionId: string, commandId: string): Promise<unknown> {
    return this.call("session.task-approval.revoke", { sessionId, commandId });
  },
};

export type SessionOperations = typeof sessionOperations;
