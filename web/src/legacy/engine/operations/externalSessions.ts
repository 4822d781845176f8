import { callOptional, type OperationHost } from "../operationHost";

export const EXTERNAL_SESSIONS_PAGE = 100;

export interface ExternalSessionQuery {
  readonly sourceId: string;
  readonly search?: string;
  readonly cursor?: string;
  readonly limit?: number;
}

export interface ExternalSessionLaunch {
  readonly cwd: string;
  readonly agentKind: string;
  readonly launch: unknown;
}

export const externalSessionOperations = {
  listExternalSources(this: OperationHost): Promise<unknown> {
    return callOptional(this, "external.sources.list");
  },
  listExternalSessions(this: OperationHost, query: ExternalSessionQuery): Promise<unknown> {
    const { sourceId, search, cursor, limit = EXTERNAL_SESSIONS_PAGE } = query;
    return callOptional(this, "external.sessions.list", { sourceId, limit, search, cursor });
  },
  // Sessions started from the desktop always run on the managed runtime.
  createExternalSession(this: OperationHost, launch: ExternalSessionLaunch): Promise<unknown> {
    return callOptional(this, "external.sessions.create", {
      sourceId: "runtime",
      cwd: launch.cwd,
      agentKind: launch.agentKind,
      launch: launch.launch,
    });
  },
  readExternalSession(this: OperationHost, sessionId: string): Promise<unknown> {
    return this.call("external.sessions.read", { sessionId });
  },
  resumeExternalSession(this: OperationHost, sessionId: string): Promise<unknown> {
    return callOptional(this, "external.sessions.resume", { sessionId });
  },
  forkExternalSession(this: OperationHost, sessionId: string): Promise<unknown> {
    return this.call("external.sessions.fork", { sessionId });
  },
  submitExternalSession(this: OperationHost, sessionId: string, text: string, commandId?: string): Promise<unknown> {
    return this.call("external.sessions.submit", { sessionId, text, commandId });
  },
  steerExternalSession(
    this: OperationHost,
    sessionId: string,
    text: string,
    expectedTurnId?: string,
    commandId?: string,
  ): Promise<unknown> {
    return this.call("external.sessions.steer", { sessionId, text, expectedTurnId, commandId });
  },
  interruptExternalSession(this: OperationHost, sessionId: string, expectedTurnId?: string, commandId?: string): Promise<unknown> {
    return this.call("external.sessions.interrupt", { sessionId, expectedTurnId, commandId });
  },
  removeExternalSession(this: OperationHost, sessionId: string): Promise<unknown> {
    return this.call("external.sessions.remove", { sessionId });
  },
};

export type ExternalSessionOperations = typeof externalSessionOperations;
