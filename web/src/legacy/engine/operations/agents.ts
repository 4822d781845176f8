import { callOptional, type EngineParams, type OperationHost } from "../operationHost";

// Which project the engine answers for: the conversation, or a folder.
export interface AgentScope {
  readonly sessionId?: string;
  readonly cwd?: string;
}

export type AgentChange = EngineParams & { readonly ref: string; readonly expectedRevision: number };

function scoped(record: EngineParams, scope: AgentScope): EngineParams {
  return { ...record, sessionId: scope.sessionId, cwd: scope.cwd };
}

export const agentOperations = {
  listAgents(this: OperationHost, scope: AgentScope = {}): Promise<unknown> {
    return callOptional(this, "agents.list", scoped({}, scope));
  },
  createAgent(this: OperationHost, agent: EngineParams, scope: AgentScope = {}): Promise<unknown> {
    return this.call("agents.create", scoped(agent, scope));
  },
  updateAgentProfile(this: OperationHost, change: AgentChange, scope: AgentScope = {}): Promise<unknown> {
    return this.call("agents.update-profile", scoped(change, scope));
  },
  setAgentRuntime(this: OperationHost, change: AgentChange, scope: AgentScope = {}): Promise<unknown> {
    return this.call("agents.set-runtime", scoped(change, scope));
  },
  archiveAgent(this: OperationHost, change: AgentChange, scope: AgentScope = {}): Promise<unknown> {
    return this.call("agents.archive", scoped(change, scope));
  },
  listSpaces(this: OperationHost, cwd?: string): Promise<unknown> {
    return callOptional(this, "spaces.list", { cwd });
  },
  useSpace(this: OperationHost, spaceId: string, cwd?: string): Promise<unknown> {
    return this.call("spaces.use", { spaceId, cwd });
  },
};

export type AgentOperations = typeof agentOperations;
