import { isAgentId, isLowerUuid, isNativeItemId, isWorkspaceId } from "./ids";
import { hasExactKeys, isIntegerIn, isObject } from "../../lib/json";

// A growing draft of the assistant's answer, streamed while a run works.
export interface AssistantPreviewRecord {
  readonly schemaVersion: 1;
  readonly workspaceId: string;
  readonly resourceGeneration: string;
  readonly agentId: string;
  readonly sessionId: string;
  readonly runId: string;
  readonly attemptId: string;
  readonly historyStart: number;
  readonly requestId: string;
  readonly nativeTurnId: string;
  readonly itemId: string;
  readonly seq: number;
  readonly text: string;
  readonly draft: true;
  readonly evidenceVerified: false;
}

const PREVIEW_FIELDS = [
  "schemaVersion", "workspaceId", "resourceGeneration", "agentId", "sessionId", "runId", "attemptId",
  "historyStart", "requestId", "nativeTurnId", "itemId", "seq", "text", "draft", "evidenceVerified",
] as const;

export const MAX_PREVIEW_TEXT = 24000;

// Every control character except tab, line feed and carriage return.
const FORBIDDEN_IN_PREVIEW = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F-\u009F]/;

function isPreviewText(value: unknown): value is string {
  return (
    typeof value === "string" &&
    value.length >= 1 &&
    value.length <= MAX_PREVIEW_TEXT &&
    !FORBIDDEN_IN_PREVIEW.test(value)
  );
}

export function readAssistantPreview(value: unknown): AssistantPreviewRecord | null {
  if (!isObject(value) || !hasExactKeys(value, PREVIEW_FIELDS)) return null;
  const v = value;
  const valid =
    v.schemaVersion === 1 &&
    isWorkspaceId(v.workspaceId) &&
    isLowerUuid(v.resourceGeneration) &&
    isAgentId(v.agentId) &&
    isLowerUuid(v.sessionId) &&
    isLowerUuid(v.runId) &&
    isLowerUuid(v.attemptId) &&
    isIntegerIn(v.historyStart, 0, 4000) &&
    isLowerUuid(v.requestId) &&
    isNativeItemId(v.nativeTurnId) &&
    isNativeItemId(v.itemId) &&
    isIntegerIn(v.seq, 1, 4096) &&
    isPreviewText(v.text) &&
    v.draft === true &&
    v.evidenceVerified === false;
  if (!valid) return null;
  const copy: Record<string, unknown> = {};
  for (const field of PREVIEW_FIELDS) copy[field] = v[field];
  return Object.freeze(copy) as unknown as AssistantPreviewRecord;
}
