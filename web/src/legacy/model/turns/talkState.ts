import type { JsonObject } from "../../../lib/json";
import type { TaskApprovalState } from "../cards/taskApprovals";
import type { Registry } from "../cards/interactionRegistry";
import type { DelegatedApprovalRequest, QuestionRequest } from "../cards/delegatedRequests";
import type { Transcript } from "./transcriptItems";

export interface QueuedFollowUp {
  readonly id: string;
  readonly text: string;
  readonly wireText: string;
  readonly attachments?: readonly JsonObject[];
  readonly recorded: boolean;
  readonly commandId?: string;
}

export interface ContextMeter {
  readonly pct: number;
  readonly lastInput: number;
  readonly window: number;
}

// What the conversations of the connected engine show while people talk.
export interface TalkState {
  readonly transcripts: ReadonlyMap<string, Transcript>;
  readonly busy: ReadonlySet<string>;
  readonly taskStates: ReadonlyMap<string, JsonObject>;
  readonly taskApprovals: ReadonlyMap<string, TaskApprovalState>;
  readonly queued: ReadonlyMap<string, readonly QueuedFollowUp[]>;
  readonly contextMeters: ReadonlyMap<string, ContextMeter>;
  readonly questions: Registry<QuestionRequest>;
  readonly delegatedApprovals: Registry<DelegatedApprovalRequest>;
  readonly errorText: string;
}

export const EMPTY_TALK: TalkState = Object.freeze({
  transcripts: new Map(),
  busy: new Set<string>(),
  taskStates: new Map(),
  taskApprovals: new Map(),
  queued: new Map(),
  contextMeters: new Map(),
  questions: new Map(),
  delegatedApprovals: new Map(),
  errorText: "",
});

export interface PendingSend {
  readonly pendingId: string;
  commandId?: string;
  turnId?: string;
  completed?: boolean;
  failureNotified?: boolean;
}

export const withEntry = <K, V>(map: ReadonlyMap<K, V>, key: K, value: V): ReadonlyMap<K, V> =>
  new Map(map).set(key, value);

export const withoutEntry = <K, V>(map: ReadonlyMap<K, V>, key: K): ReadonlyMap<K, V> => {
  if (!map.has(key)) return map;
  const next = new Map(map);
  next.delete(key);
  return next;
};

export const withMember = <T>(set: ReadonlySet<T>, value: T, present: boolean): ReadonlySet<T> => {
  if (set.has(value) === present) return set;
  const next = new Set(set);
  if (present) next.add(value);
  else next.delete(value);
  return next;
};
