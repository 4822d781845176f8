import type { OperationHost } from "../operationHost";

export interface QuestionReply {
  readonly questionId: string;
  readonly sessionId: string;
  readonly turnId: string;
  readonly answers: unknown;
  readonly commandId: string;
  readonly cancelled?: boolean;
}

export interface DelegatedApprovalReply {
  readonly approvalId: string;
  readonly sessionId: string;
  readonly turnId: string;
  readonly allow: boolean;
  readonly commandId?: string;
}

function questionParams(reply: QuestionReply) {
  const { questionId, sessionId, turnId, answers, commandId } = reply;
  return { questionId, sessionId, turnId, answers, commandId, cancelled: reply.cancelled === true ? true : undefined };
}

function approvalParams(reply: DelegatedApprovalReply) {
  const { approvalId, sessionId, turnId, allow, commandId } = reply;
  return { approvalId, sessionId, turnId, allow, commandId };
}

export const approvalOperations = {
  approvalReply(this: OperationHost, approvalId: string, allow: boolean, always: boolean): Promise<unknown> {
    return this.call("approval.reply", { approvalId, allow, always });
  },
  approveForTask(this: OperationHost, approvalId: string, sessionId: string, commandId: string): Promise<unknown> {
    return this.call("approval.reply", { approvalId, sessionId, scope: "session", allow: true, forTask: true, commandId });
  },
  replyAgentQuestion(this: OperationHost, reply: QuestionReply): Promise<unknown> {
    return this.call("agent.question.reply", questionParams(reply));
  },
  replyAgentApproval(this: OperationHost, reply: DelegatedApprovalReply): Promise<unknown> {
    return this.call("agent.approval.reply", approvalParams(reply));
  },
  replyExternalQuestion(this: OperationHost, reply: QuestionReply): Promise<unknown> {
    return this.call("external.question.reply", questionParams(reply));
  },
  replyExternalApproval(this: OperationHost, reply: DelegatedApprovalReply): Promise<unknown> {
    return this.call("external.approval.reply", approvalParams(reply));
  },
};

export type ApprovalOperations = typeof approvalOperations;
