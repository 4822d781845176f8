// Requests that delegated work (an agent, an external coding session) asks
// through a conversation. Everything here came from the engine, so each
// member is checked before a card shows it.
import { isObject, type JsonObject } from "../../../lib/json";

const REFUSED_KEYS = new Set(["__proto__", "constructor", "prototype"]);
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
const CONTROL = /[\u0000-\u001f\u007f]/;
const MAX_QUESTIONS_BYTES = 64 * 1024;

export interface DelegatedRequest {
  readonly sessionId: string;
  readonly turnId: string;
  readonly parentSessionId?: string;
  readonly agentPath?: string;
  readonly interactionKind?: "agent";
  readonly executorAgentRef?: string;
  readonly executorDisplayName?: string;
  readonly expiresAt: string;
}

export interface DelegatedApprovalRequest extends DelegatedRequest {
  readonly approvalId: string;
  readonly question: string;
  readonly parentSessionId: string;
}

export interface QuestionOption {
  readonly label: string;
  readonly description?: string;
}

export interface Question {
  readonly id: string;
  readonly question: string;
  readonly header?: string;
  readonly multiSelect?: boolean;
  readonly isOther?: boolean;
  readonly options?: readonly QuestionOption[];
}

export interface QuestionRequest extends DelegatedRequest {
  readonly questionId: string;
  readonly questions: readonly Question[];
}

const lengthIn = (value: unknown, min: number, max: number): value is string =>
  typeof value === "string" && value.length >= min && value.length <= max;

export const isSafeId = (value: unknown, max = 512): value is string =>
  lengthIn(value, 1, max) && !CONTROL.test(value) && !REFUSED_KEYS.has(value);

const optionalSafe = (value: unknown, max: number) => value === undefined || isSafeId(value, max);
const optionalBoolean = (value: unknown) => value === undefined || typeof value === "boolean";

function readBase(value: JsonObject): DelegatedRequest | null {
  const { sessionId, turnId, parentSessionId, agentPath, interactionKind, executorAgentRef, executorDisplayName } =
    value;
  if (!isSafeId(sessionId) || !isSafeId(turnId)) return null;
  if (!optionalSafe(parentSessionId, 512) || !optionalSafe(agentPath, 512)) return null;
  if (interactionKind !== undefined && interactionKind !== "agent") return null;
  if (!optionalSafe(executorAgentRef, 512) || !optionalSafe(executorDisplayName, 160)) return null;
  if (typeof value.expiresAt !== "string" || Number.isNaN(Date.parse(value.expiresAt))) return null;
  return {
    sessionId,
    turnId,
    parentSessionId: parentSessionId as string | undefined,
    agentPath: agentPath as string | undefined,
    interactionKind: interactionKind as "agent" | undefined,
    executorAgentRef: executorAgentRef as string | undefined,
    executorDisplayName: executorDisplayName as string | undefined,
    expiresAt: value.expiresAt,
  };
}

export function readDelegatedApproval(value: unknown): DelegatedApprovalRequest | null {
  if (!isObject(value)) return null;
  const base = readBase(value);
  if (!base || base.parentSessionId === undefined) return null;
  if (!isSafeId(value.approvalId) || !lengthIn(value.question, 1, 16_000)) return null;
  return { ...base, parentSessionId: base.parentSessionId, approvalId: value.approvalId, question: value.question };
}

function readOption(value: unknown): QuestionOption | null {
  if (!isObject(value) || !lengthIn(value.label, 1, 160)) return null;
  if (value.description !== undefined && !lengthIn(value.description, 0, 2_000)) return null;
  return { label: value.label, description: value.description as string | undefined };
}

function readQuestion(value: unknown): Question | null {
  if (!isObject(value) || !isSafeId(value.id, 160) || !lengthIn(value.question, 1, 8_000)) return null;
  if (value.header !== undefined && !lengthIn(value.header, 0, 160)) return null;
  if (!optionalBoolean(value.multiSelect) || !optionalBoolean(value.isOther)) return null;
  // Secrets are never asked for through a card.
  if (value.isSecret === true) return null;
  let options: QuestionOption[] | undefined;
  if (value.options !== undefined) {
    if (!Array.isArray(value.options) || value.options.length > 32) return null;
    options = [];
    for (const entry of value.options) {
      const option = readOption(entry);
      if (!option || options.some((known) => known.label === option.label)) return null;
      options.push(option);
    }
  }
  return {
    id: value.id,
    question: value.question,
    header: value.header as string | undefined,
    multiSelect: value.multiSelect as boolean | undefined,
    isOther: value.isOther as boolean | undefined,
    options,
  };
}

export const utf8Length = (text: string): number => new TextEncoder().encode(text).length;

export function readQuestionRequest(value: unknown): QuestionRequest | null {
  if (!isObject(value)) return null;
  const base = readBase(value);
  if (!base || typeof value.questionId !== "string" || !UUID.test(value.questionId)) return null;
  if (!Array.isArray(value.questions) || value.questions.length < 1 || value.questions.length > 16) return null;
  if (utf8Length(JSON.stringify({ questions: value.questions })) > MAX_QUESTIONS_BYTES) return null;
  const questions: Question[] = [];
  for (const entry of value.questions) {
    const question = readQuestion(entry);
    if (!question || questions.some((known) => known.id === question.id)) return null;
    questions.push(question);
  }
  return { ...base, questionId: value.questionId, questions };
}
