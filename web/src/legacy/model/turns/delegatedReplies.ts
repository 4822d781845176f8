// Answers to the questions and approvals that delegated work raised through
// a conversation. An answer goes only for a card that is still open and
// belongs to what the user is looking at, and marks it once.
import type { EngineClient } from "../../engine/client";
import {
  supportsAgentDelegatedInteraction,
  supportsExternalDelegatedInteraction,
  supportsExternalQuestions,
} from "../../engine/capabilities";
import type { DelegatedRequest } from "../cards/delegatedRequests";
import { isOpen, type Outcome, type RegistryEntry } from "../cards/interactionRegistry";
import { DelegatedApprovalSender } from "../cards/replySenders";
import type { QuestionReply } from "../../engine/operations/approvals";
import type { TalkModel } from "./TalkModel";

const QUESTION_GONE = "This question is no longer available in the current session.";
const APPROVAL_GONE = "This execution approval is no longer available in the current conversation.";

export interface ViewedPlace {
  readonly personalSpaceActive: boolean;
  readonly selectedExternalSessionId: string | null;
}

export class DelegatedReplies {
  readOnly: (sessionId: string) => boolean = () => false;
  place: () => ViewedPlace = () => ({ personalSpaceActive: true, selectedExternalSessionId: null });
  // The coding session shown in the coding sessions view, while it is shown.
  selectedExternal: () => string | null = () => null;
  private readonly approvals = new DelegatedApprovalSender();

  constructor(private readonly model: TalkModel) {}

  private belongsToView(request: DelegatedRequest): boolean {
    const place = this.place();
    if (!place.personalSpaceActive) return false;
    if (request.parentSessionId === undefined) return place.selectedExternalSessionId === request.sessionId;
    return (
      this.model.window.selectedSessionId() === request.parentSessionId && !this.readOnly(request.parentSessionId)
    );
  }

  private allowed(client: EngineClient, request: DelegatedRequest): boolean {
    if (request.interactionKind === "agent" && !supportsAgentDelegatedInteraction(client)) return false;
    return request.parentSessionId === undefined || supportsExternalDelegatedInteraction(client);
  }

  /** `reply` is what the question card built; the command id is its sender's. */
  async replyQuestion(reply: QuestionReply): Promise<void> {
    const client = this.model.client;
    const entry = this.model.state.questions.get(reply.questionId);
    const request = entry?.request;
    const open =
      client?.connected === true &&
      supportsExternalQuestions(client) &&
      entry !== undefined &&
      request !== null &&
      request !== undefined &&
      isOpen(entry, Date.now()) &&
      entry.sessionId === reply.sessionId &&
      entry.turnId === reply.turnId &&
      this.allowed(client, request) &&
      this.belongsToView(request);
    if (!open || !client || !request) throw new Error(QUESTION_GONE);
    if (request.interactionKind === "agent") await client.replyAgentQuestion(reply);
    else await client.replyExternalQuestion(reply);
    if (this.model.client === client) {
      this.close("questions", reply.questionId, reply.cancelled === true ? "cancelled" : "answered");
    }
  }

  async replyApproval(reply: { approvalId: string; sessionId: string; turnId: string; allow: boolean }): Promise<void> {
    const client = this.model.client;
    const entry = this.model.state.delegatedApprovals.get(reply.approvalId);
    const request = entry?.request;
    const open =
      client?.connected === true &&
      entry !== undefined &&
      request !== null &&
      request !== undefined &&
      isOpen(entry, Date.now()) &&
      entry.sessionId === reply.sessionId &&
      entry.turnId === reply.turnId &&
      (request.interactionKind === "agent"
        ? supportsAgentDelegatedInteraction(client)
        : supportsExternalDelegatedInteraction(client)) &&
      this.belongsToView(request);
    if (!open || !client || !request) throw new Error(APPROVAL_GONE);
    await this.approvals.send(request, reply.allow, async (wire, agent) => {
      if (agent) await client.replyAgentApproval(wire);
      else await client.replyExternalApproval(wire);
    });
    if (this.model.client === client) this.close("delegatedApprovals", reply.approvalId, "answered");
  }

  private close(table: "questions" | "delegatedApprovals", id: string, outcome: Outcome): void {
    const registry = this.model.state[table] as ReadonlyMap<string, RegistryEntry<unknown>>;
    const entry = registry.get(id);
    if (!entry || entry.outcome !== undefined) return;
    this.model.patch({ [table]: new Map(registry).set(id, { ...entry, outcome }) });
  }
}
