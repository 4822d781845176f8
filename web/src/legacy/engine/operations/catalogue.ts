import { callOptional, type OperationHost } from "../operationHost";
import type { AgentScope } from "./agents";

export const FILE_SEARCH_LIMIT = 8;

// Models, file search and project panels are asked of every engine; an old
// one answers "method not found", which reads as nothing to show.
export const catalogueOperations = {
  listPlugins(this: OperationHost): Promise<unknown> {
    return this.call("plugins.list", {});
  },
  setPlugin(this: OperationHost, name: string, enabled: boolean): Promise<unknown> {
    return this.call("plugins.set", { name, enabled });
  },
  listSkills(this: OperationHost, cwd?: string): Promise<unknown> {
    return this.call("skills.list", { cwd });
  },
  listModels(this: OperationHost, scope: AgentScope = {}): Promise<unknown> {
    return callOptional(this, "models.list", { sessionId: scope.sessionId, cwd: scope.cwd }, false);
  },
  filesSearch(this: OperationHost, query: string, sessionId: string, limit = FILE_SEARCH_LIMIT): Promise<unknown> {
    return callOptional(this, "files.search", { query, sessionId, limit }, false);
  },
  projectPanels(this: OperationHost, sessionId: string): Promise<unknown> {
    return callOptional(this, "project.panels", { sessionId }, false);
  },
};

export type CatalogueOperations = typeof catalogueOperations;
