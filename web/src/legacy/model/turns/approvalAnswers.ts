// Answering approvals and revoking task permissions. Every answer passes
// one guard: the same client and the same Space as when it was asked, so a
// late reply can never mark a card in another Space or connection.
import { isObject } from "../../../lib/json";
import { offersTaskPermission } from "../cards/taskOffer";
import { supportsTaskApprovals } from "../../engine/capabilities";
import { readTaskApprovalState, withTaskApproval } from "../cards/taskApprovals";
import { sendTexts } from "./sendTexts";
import type { TalkModel } from "./TalkModel";
import type { ApprovalAnswer, ApprovalItem } from "./transcriptItems";

export type ApprovalChoice = Exclude<ApprovalAnswer, "expired">;

export class ApprovalAnswers {
  readOnly: (sessionId: string) => boolean = () => false;

  constructor(private readonly model: TalkModel) {}

  private get texts() {
    return sendTexts(this.model.window.locale);
  }

  private itemOf(sessionId: string, approvalId: string): ApprovalItem | undefined {
    return this.model
      .transcriptOf(sessionId)
      .find((item): item is ApprovalItem => item.kind === "approval" && item.approvalId === approvalId);
  }

  private updateItem(sessionId: string, approvalId: string, change: Partial<ApprovalItem>): void {
    const items = this.model.transcriptOf(sessionId);
    this.model.setTranscript(
      sessionId,
      items.map((item) => (item.kind === "approval" && item.approvalId === approvalId ? { ...item, ...change } : item)),
    );
  }

  /** The one implementation behind the approval card and the transcript's callback. */
  async answerApproval(sessionId: string, approvalId: string, choice: ApprovalChoice, commandId?: string): Promise<void> {
    try {
      await this.answer(sessionId, approvalId, choice, commandId);
    } catch (error) {
      this.model.patch({ errorText: error instanceof Error ? error.message : String(error) });
      throw error;
    }
  }

  private async answer(sessionId: string, approvalId: string, choice: ApprovalChoice, commandId?: string) {
    if (this.model.window.selectedSessionId() !== sessionId) throw new Error(this.texts.approvalInactive);
    const client = this.model.client;
    if (!client?.connected) throw new Error(this.texts.approvalDisconnected);
    const item = this.itemOf(sessionId, approvalId);
    if (choice !== "task" && item?.taskApprovalCommandId) throw new Error(this.texts.taskUncertain);
    const space = this.model.window.spaceGeneration();
    const unchanged = () => this.model.client === client && this.model.window.spaceGeneration() === space;
    if (choice === "task") {
      const offered =
        item !== undefined &&
        item.answered === undefined &&
        offersTaskPermission(item, {
          supported: supportsTaskApprovals(client),
          readOnly: this.readOnly(sessionId),
          sessionId,
          now: Date.now(),
        });
      const sameCommand = item?.taskApprovalCommandId === undefined || item.taskApprovalCommandId === commandId;
      if (!commandId || !offered || !sameCommand) throw new Error(this.texts.taskUnavailable);
      this.updateItem(sessionId, approvalId, { taskApprovalCommandId: commandId });
      const captured = this.model.generation.capture(sessionId);
      const reply = await client.approveForTask(approvalId, sessionId, commandId);
      const state = isObject(reply) ? readTaskApprovalState(reply.taskApprovalState) : null;
      if (!state) throw new Error(this.texts.taskUnconfirmed);
      if (!unchanged()) return;
      if (this.model.generation.current(sessionId) === captured) {
        this.model.patch({ taskApprovals: withTaskApproval(this.model.state.taskApprovals, sessionId, state) });
      }
    } else {
      await client.approvalReply(approvalId, choice !== "deny", choice === "always");
    }
    if (unchanged()) this.updateItem(sessionId, approvalId, { answered: choice });
  }

  async revokeTaskApproval(sessionId: string, commandId: string): Promise<void> {
    const client = this.model.client;
    const state = this.model.state.taskApprovals.get(sessionId);
    const available =
      client?.connected === true &&
      this.model.window.selectedSessionId() === sessionId &&
      !this.readOnly(sessionId) &&
      state?.active === true &&
      state.canRevoke;
    if (!available || !client) throw new Error(this.texts.revokeUnavailable);
    const space = this.model.window.spaceGeneration();
    const captured = this.model.generation.capture(sessionId);
    const reply = await client.revokeTaskApproval(sessionId, commandId);
    const next = isObject(reply) ? readTaskApprovalState(reply.taskApprovalState) : null;
    if (!next || next.active) throw new Error(this.texts.revokeUnconfirmed);
    if (this.model.client !== client || this.model.window.spaceGeneration() !== space) return;
    if (this.model.generation.current(sessionId) !== captured) return;
    this.model.patch({ taskApprovals: withTaskApproval(this.model.state.taskApprovals, sessionId, next) });
  }
}
