import { EngineClientError } from "../errors";
import { isObject } from "../../../lib/json";
import { callOptional, type EngineParams, type OperationHost } from "../operationHost";

export const AUTOMATION_RUN_FAILED = "Automation run failed.";

export interface AutomationJob {
  readonly name: string;
  readonly schedule: string;
  readonly task: string;
  readonly cwd?: string;
}

// A schedule a conversation drafted for a colleague agent.
export type AutomationDraft = EngineParams & {
  readonly tz: string;
  readonly ownerBotId: string;
  readonly sessionId: string;
};

export const automationOperations = {
  listAutomation(this: OperationHost): Promise<unknown> {
    return callOptional(this, "automation.list", {}, false);
  },
  addAutomation(this: OperationHost, job: AutomationJob): Promise<unknown> {
    const { name, schedule, task, cwd } = job;
    return this.call("automation.add", { name, schedule, task, cwd });
  },
  addAutomationDraft(this: OperationHost, draft: AutomationDraft): Promise<unknown> {
    return this.call("automation.add", { ...draft, mode: "print" });
  },
  validateAutomationSchedule(this: OperationHost, schedule: string, tz?: string, id?: string): Promise<unknown> {
    return this.call("automation.validate", { schedule, tz, id });
  },
  updateAutomation(this: OperationHost, id: string, changes: EngineParams): Promise<unknown> {
    return this.call("automation.update", { ...changes, id });
  },
  async runAutomation(this: OperationHost, id: string): Promise<unknown> {
    const reply = await this.call("automation.run", { id });
    if (isObject(reply) && reply.ok === false) {
      const text = typeof reply.error === "string" && reply.error.length > 0 ? reply.error : AUTOMATION_RUN_FAILED;
      throw new EngineClientError(text);
    }
    return reply;
  },
  toggleAutomation(this: OperationHost, id: string, enabled: boolean, ownerBotId?: string): Promise<unknown> {
    return this.call("automation.toggle", { id, enabled, ownerBotId });
  },
  deleteAutomation(this: OperationHost, id: string, ownerBotId?: string): Promise<unknown> {
    return this.call("automation.delete", { id, ownerBotId });
  },
  installAutomationScheduler(this: OperationHost): Promise<unknown> {
    return this.call("automation.scheduler.install", {});
  },
};

export type AutomationOperations = typeof automationOperations;
