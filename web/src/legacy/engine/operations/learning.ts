import { callOptional, type OperationHost } from "../operationHost";

export const LEARNING_LIST_LIMIT = 1000;

export const learningOperations = {
  listLearnings(this: OperationHost, cwd?: string): Promise<unknown> {
    return callOptional(this, "learning.list", { cwd, limit: LEARNING_LIST_LIMIT });
  },
  reviewLearning(this: OperationHost, id: string, decision: string, expectedRevision: number, cwd?: string): Promise<unknown> {
    return this.call("learning.review", { id, decision, expectedRevision, cwd });
  },
  submitOrganizationLearning(this: OperationHost, id: string, cwd?: string): Promise<unknown> {
    return this.call("learning.submit", { id, cwd });
  },
  syncOrganizationLearnings(this: OperationHost, cwd?: string): Promise<unknown> {
    return this.call("learning.sync", { cwd });
  },
};

export type LearningOperations = typeof learningOperations;
