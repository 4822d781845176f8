import { callOptional, callRequired, type EngineParams, type OperationHost } from "../operationHost";

export const MAIL_FAILURE = {
  connections: "Update Tavo Engine to use mailbox connections",
  runtime: "Update Tavo Engine to check mailbox prerequisites",
  authorization: "Update Tavo Engine to use mailbox authorization",
  taskbus: "Update Tavo Engine and Desk for taskbus.v1",
} as const;

function task(host: OperationHost, method: string, profileId: string, taskId: string, extra: EngineParams = {}) {
  return callOptional(host, method, { ...extra, profileId, taskId });
}

export const deskOperations = {
  listDeskConnections(this: OperationHost): Promise<unknown> {
    return callOptional(this, "desk.connections.list");
  },
  deskSnapshot(this: OperationHost, profileId: string, state?: string): Promise<unknown> {
    return callOptional(this, "desk.snapshot", { profileId, state });
  },
  getDeskTask(this: OperationHost, profileId: string, taskId: string): Promise<unknown> {
    return task(this, "desk.task.get", profileId, taskId);
  },
  createDeskTask(this: OperationHost, profileId: string, draft: EngineParams): Promise<unknown> {
    return callOptional(this, "desk.task.create", { ...draft, profileId });
  },
  claimDeskTask(this: OperationHost, profileId: string, taskId: string): Promise<unknown> {
    return task(this, "desk.task.claim", profileId, taskId);
  },
  ackDeskTask(this: OperationHost, profileId: string, taskId: string): Promise<unknown> {
    return task(this, "desk.task.ack", profileId, taskId);
  },
  transitionDeskTask(this: OperationHost, profileId: string, taskId: string, change: EngineParams): Promise<unknown> {
    return task(this, "desk.task.transition", profileId, taskId, change);
  },
  completeDeskTask(this: OperationHost, profileId: string, taskId: string, completion: EngineParams): Promise<unknown> {
    return task(this, "desk.task.complete", profileId, taskId, completion);
  },
  cancelDeskTask(this: OperationHost, profileId: string, taskId: string, detail: string, claimFence?: unknown): Promise<unknown> {
    return task(this, "desk.task.cancel", profileId, taskId, { detail, claimFence });
  },
  commentDeskTask(this: OperationHost, profileId: string, taskId: string, body: string): Promise<unknown> {
    return task(this, "desk.task.comment", profileId, taskId, { body });
  },
  taskbusRequest(this: OperationHost, profileId: string, spaceId: string, operation: string, input: unknown = {}): Promise<unknown> {
    return callRequired(this, "desk.taskbus.request", { profileId, spaceId, operation, input }, MAIL_FAILURE.taskbus);
  },
  mailConnections(this: OperationHost, profileId: string, spaceId: string): Promise<unknown> {
    return callRequired(this, "mail.connections.list", { profileId, spaceId }, MAIL_FAILURE.connections);
  },
  mailRuntimeStatus(this: OperationHost, profileId: string, spaceId: string): Promise<unknown> {
    return callRequired(this, "mail.runtime.status", { profileId, spaceId }, MAIL_FAILURE.runtime);
  },
  mailCommand(this: OperationHost, profileId: string, spaceId: string, operation: string, input: unknown = {}): Promise<unknown> {
    return callRequired(this, "mail.command", { profileId, spaceId, operation, input }, MAIL_FAILURE.connections);
  },
  mailAuthStatus(this: OperationHost, profileId: string, spaceId: string): Promise<unknown> {
    return callRequired(this, "mail.auth.status", { profileId, spaceId }, MAIL_FAILURE.authorization);
  },
};

export type DeskOperations = typeof deskOperations;
