// An in-memory engine for the team tool's tests: one owner conversation's
// team, changed by spawns, and the server events a test sends.
import { vi } from "vitest";
import type { EngineEvent } from "../../engine";
import type { TeamClient } from "./AgentTeamModel";
import type { SessionAgentTeam } from "./teamRecords";

export const OWNER = "owner-1";
export const TEAM: SessionAgentTeam = {
  agents: [
    { id: "a1", name: "agent_member", path: "/root/agent_member", runtime: "tavo", status: "working" },
    { id: "t1", name: "fix", path: "/root/fix", runtime: "codex", status: "working" },
  ],
  rooms: [
    { id: "r-closed", name: "old", closedAt: "2026-01-01T00:00:00Z" },
    { id: "r-open", name: "launch" },
  ],
};

export function fakeClient(supported = ["session.agents.list", "session.agent-rooms.read"]) {
  const listeners = new Set<(event: EngineEvent) => void>();
  let team = TEAM;
  const client = {
    supports: (method: string) => supported.includes(method),
    onServerEvent: vi.fn((listener: (event: EngineEvent) => void) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    }),
    listSessionAgentTeam: vi.fn(async () => team),
    spawnSessionAgent: vi.fn(async (command: Record<string, unknown>) => {
      const name = String(command.taskName);
      team = { ...team, agents: [...team.agents, { id: `a-${name}`, name, path: `/root/${name}`, runtime: "tavo", status: "working" }] };
      return { agent: { id: `a-${name}` } };
    }),
    messageSessionAgent: vi.fn(async () => ({})),
    interruptSessionAgent: vi.fn(async () => ({})),
    createAgentRoom: vi.fn(async () => ({ room: { id: "r-new" } })),
    readAgentRoom: vi.fn(async (_: string, room: string) => ({ room: { id: room, name: room, participantPaths: [], messages: [] } })),
    postAgentRoom: vi.fn(async () => ({ room: { id: "r-open", name: "launch", participantPaths: [], messages: [{ id: "m1", sourcePath: "/root", content: "hi" }] } })),
    closeAgentRoom: vi.fn(async () => ({})),
  } satisfies TeamClient;
  const emit = (event: EngineEvent) => listeners.forEach((listener) => listener(event));
  return { client, emit, listeners, setTeam: (next: SessionAgentTeam) => void (team = next) };
}

