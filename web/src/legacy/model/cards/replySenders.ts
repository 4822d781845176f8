// The senders behind the question and delegated approval cards: each keeps
// a retry of the same answer on the same command id, and refuses a second,
// different answer.
import type { DelegatedApprovalRequest } from "./delegatedRequests";
import type { QuestionReply, DelegatedApprovalReply } from "../../engine/operations/approvals";

type Uuid = () => string;
const randomUuid: Uuid = () => crypto.randomUUID();

export class QuestionReplySender {
  private lastKey: string | null = null;
  private commandId = "";
  private running = false;
  private done = false;

  constructor(private readonly uuid: Uuid = randomUuid) {}

  get busy(): boolean {
    return this.running;
  }

  get locked(): boolean {
    return this.done;
  }

  /** Sends once at a time; answers false when it did not send at all. */
  async send(
    reply: Omit<QuestionReply, "commandId">,
    deliver: (reply: QuestionReply) => Promise<void>,
  ): Promise<boolean> {
    if (this.running || this.done) return false;
    const cancelled = reply.cancelled === true;
    const key = JSON.stringify([reply.questionId, reply.sessionId, reply.turnId, cancelled, reply.answers]);
    if (key !== this.lastKey) {
      this.lastKey = key;
      this.commandId = this.uuid();
    }
    this.running = true;
    try {
      await deliver({ ...reply, answers: cancelled ? {} : reply.answers, commandId: this.commandId });
      this.done = true;
      return true;
    } finally {
      this.running = false;
    }
  }
}

interface ApprovalRecord {
  readonly reply: DelegatedApprovalReply & { readonly commandId: string };
  readonly parentSessionId: string;
  inFlight: boolean;
  settled: boolean;
}

const MAX_RECORDS = 128;

export class DelegatedApprovalSender {
  private readonly records = new Map<string, ApprovalRecord>();

  constructor(
    private readonly uuid: Uuid = randomUuid,
    private readonly now: () => number = Date.now,
  ) {}

  async send(
    request: DelegatedApprovalRequest | null,
    allow: unknown,
    deliver: (reply: DelegatedApprovalReply, agent: boolean) => Promise<void>,
  ): Promise<void> {
    if (!request || typeof allow !== "boolean" || !(Date.parse(request.expiresAt) > this.now())) {
      throw new Error("The execution approval is unavailable.");
    }
    let record = this.records.get(request.approvalId);
    if (record) {
      const same =
        record.reply.sessionId === request.sessionId &&
        record.reply.turnId === request.turnId &&
        record.parentSessionId === request.parentSessionId &&
        record.reply.allow === allow;
      if (!same) throw new Error("Retry the original decision.");
      if (record.inFlight || record.settled) throw new Error("The execution approval was already submitted.");
    } else {
      this.makeRoom();
      const { approvalId, sessionId, turnId, parentSessionId } = request;
      record = {
        reply: { approvalId, sessionId, turnId, allow, commandId: this.uuid() },
        parentSessionId,
        inFlight: false,
        settled: false,
      };
      this.records.set(approvalId, record);
    }
    record.inFlight = true;
    try {
      await deliver(record.reply, request.interactionKind === "agent");
      record.settled = true;
    } finally {
      record.inFlight = false;
    }
  }

  private makeRoom(): void {
    for (const [id, record] of this.records) {
      if (this.records.size < MAX_RECORDS) return;
      if (record.settled) this.records.delete(id);
    }
    if (this.records.size >= MAX_RECORDS) throw new Error("The execution approval limit was reached.");
  }
}
