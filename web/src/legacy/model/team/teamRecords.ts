// A conversation's delegated team as the engine reports it.

import { isObject } from "../../../lib/json";

export interface SessionAgent {
  readonly id: string;
  readonly name: string;
  readonly path: string;
  readonly role?: { readonly ref?: string };
  readonly runtime?: string;
  readonly status?: string;
  readonly pendingMessages?: number;
  readonly workspace?: { readonly state?: string };
  readonly runtimeSessionId?: string;
  readonly providerSessionId?: string;
}

export interface RoomSummary {
  readonly id: string;
  readonly name: string;
  readonly closedAt?: string;
  readonly messageCount?: number;
}

export interface RoomMessage {
  readonly id: string;
  readonly sourcePath: string;
  readonly content: string;
  readonly createdAt?: string;
}

export interface AgentRoom {
  readonly id: string;
  readonly name: string;
  readonly closedAt?: string;
  readonly participantPaths: readonly string[];
  readonly messages: readonly RoomMessage[];
}

export interface SessionAgentTeam {
  readonly agents: readonly SessionAgent[];
  readonly rooms: readonly RoomSummary[];
  readonly budget?: { readonly exhausted?: boolean };
}

const withId = (value: unknown): value is { id: string } => isObject(value) && typeof value.id === "string";

export function readTeam(answer: unknown): SessionAgentTeam | null {
  if (!isObject(answer)) return null;
  const agents = (Array.isArray(answer.agents) ? answer.agents : []).filter(withId) as unknown as SessionAgent[];
  const rooms = (Array.isArray(answer.rooms) ? answer.rooms : []).filter(withId) as unknown as RoomSummary[];
  const budget = isObject(answer.budget) ? { exhausted: answer.budget.exhausted === true } : undefined;
  return budget ? { agents, rooms, budget } : { agents, rooms };
}

export function readRoom(answer: unknown): AgentRoom | null {
  const room = isObject(answer) ? answer.room : undefined;
  if (!withId(room)) return null;
  const record = room as unknown as Partial<AgentRoom> & { id: string };
  return {
    ...record,
    name: typeof record.name === "string" ? record.name : record.id,
    participantPaths: Array.isArray(record.participantPaths) ? record.participantPaths : [],
    messages: (Array.isArray(record.messages) ? record.messages : []).filter(withId) as unknown as RoomMessage[],
  };
}

/** Members of the product's own runtime; everything else is a code task. */
export const isMember = (agent: SessionAgent) => agent.runtime === "tavo";
