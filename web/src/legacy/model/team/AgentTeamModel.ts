// One conversation's delegated team, kept fresh: read on start, every 8 s,
// after each action and soon after the engine reports a member's change;
// the selected room is read whenever it or the room list changes. Actions
// run one at a time.

import { Store } from "../../../lib/store";
import type { EngineEvent } from "../../engine";
import { isMember, readRoom, readTeam, type AgentRoom, type SessionAgent, type SessionAgentTeam } from "./teamRecords";
import { agentSlug, uniqueMemberId } from "./teamRules";

export const TEAM_REFRESH_MS = 8_000;
export const AGENT_STATE_SETTLE_MS = 300;
const ROOM_READ_LIMIT = 50;

type Command = Record<string, unknown> & { readonly sessionId: string };

export interface TeamClient {
  supports(method: string): boolean;
  onServerEvent(listener: (event: EngineEvent) => void): () => void;
  listSessionAgentTeam(sessionId: string): Promise<unknown>;
  spawnSessionAgent(command: Command): Promise<unknown>;
  messageSessionAgent(command: Command): Promise<unknown>;
  interruptSessionAgent(sessionId: string, target: string): Promise<unknown>;
  createAgentRoom(command: Command): Promise<unknown>;
  readAgentRoom(sessionId: string, room: string, limit?: number): Promise<unknown>;
  postAgentRoom(command: Command): Promise<unknown>;
  closeAgentRoom(sessionId: string, room: string): Promise<unknown>;
}

export interface TeamState {
  readonly team: SessionAgentTeam | null;
  readonly room: AgentRoom | null;
  readonly selectedRoomId: string | null;
  readonly selectedMemberId: string | null;
  readonly busy: string;
  readonly error: string;
  readonly copiedTaskId: string | null;
}

export interface NewMember {
  readonly identity: string;
  readonly workspace: "read-only" | "isolated-write";
  readonly memberId: string;
  readonly assignment: string;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));
const idOf = (answer: unknown, key: string): string | null => {
  const record = answer && typeof answer === "object" ? (answer as Record<string, unknown>)[key] : undefined;
  const id = record && typeof record === "object" ? (record as { id?: unknown }).id : undefined;
  return typeof id === "string" ? id : null;
};

export function teamSupported(client: Pick<TeamClient, "supports">): boolean {
  return client.supports("session.agents.list") && client.supports("session.agent-rooms.read");
}

export class AgentTeamModel extends Store<TeamState> {
  private generation = 0;
  private interval: ReturnType<typeof setInterval> | null = null;
  private settle: ReturnType<typeof setTimeout> | null = null;
  private unlisten: (() => void) | null = null;
  readonly supported: boolean;

  constructor(
    private readonly client: TeamClient,
    private readonly sessionId: string,
  ) {
    super({ team: null, room: null, selectedRoomId: null, selectedMemberId: null, busy: "", error: "", copiedTaskId: null });
    this.supported = teamSupported(client);
  }

  private get state(): TeamState {
    return this.getSnapshot();
  }

  private update(change: Partial<TeamState>): void {
    this.setSnapshot({ ...this.state, ...change });
  }

  /** Without support nothing is asked and nothing is listened to. */
  start(): void {
    if (!this.supported || this.interval !== null) return;
    void this.refresh();
    this.interval = setInterval(() => void this.refresh(), TEAM_REFRESH_MS);
    this.unlisten = this.client.onServerEvent((event) => this.onEvent(event));
  }

  stop(): void {
    if (this.interval !== null) clearInterval(this.interval);
    if (this.settle !== null) clearTimeout(this.settle);
    this.unlisten?.();
    this.interval = this.settle = this.unlisten = null;
    this.generation += 1;
  }

  private onEvent(event: EngineEvent): void {
    if (event.method !== "event.agent_state" || event.sessionId !== this.sessionId) return;
    const agent = event.agent as SessionAgent | undefined;
    const team = this.state.team;
    if (team && agent && typeof agent.id === "string") {
      const known = team.agents.some((each) => each.id === agent.id);
      const agents = known ? team.agents.map((each) => (each.id === agent.id ? agent : each)) : [...team.agents, agent];
      this.update({ team: { ...team, agents } });
    }
    if (this.settle !== null) clearTimeout(this.settle);
    this.settle = setTimeout(() => {
      this.settle = null;
      void this.refresh();
    }, AGENT_STATE_SETTLE_MS);
  }

  async refresh(): Promise<void> {
    if (!this.supported) return;
    const generation = ++this.generation;
    try {
      const team = readTeam(await this.client.listSessionAgentTeam(this.sessionId));
      if (generation !== this.generation || team === null) return;
      const previous = this.state;
      const openRooms = team.rooms.filter((room) => !room.closedAt);
      const selectedRoomId = team.rooms.some((room) => room.id === previous.selectedRoomId) ? previous.selectedRoomId : (openRooms[0] ?? team.rooms[0])?.id ?? null;
      const members = team.agents.filter(isMember);
      const selectedMemberId = members.some((agent) => agent.id === previous.selectedMemberId) ? previous.selectedMemberId : (members[0]?.id ?? null);
      this.update({ team, selectedRoomId, selectedMemberId, error: "" });
      const roomsChanged = JSON.stringify(previous.team?.rooms ?? null) !== JSON.stringify(team.rooms);
      if (roomsChanged || selectedRoomId !== previous.selectedRoomId) void this.readSelectedRoom();
    } catch (error) {
      if (generation === this.generation) this.update({ error: messageOf(error) });
    }
  }

  selectRoom(roomId: string): void {
    if (roomId === this.state.selectedRoomId) return;
    this.update({ selectedRoomId: roomId });
    void this.readSelectedRoom();
  }

  selectMember(memberId: string): void {
    this.update({ selectedMemberId: memberId });
  }

  private async readSelectedRoom(): Promise<void> {
    const roomId = this.state.selectedRoomId;
    if (roomId === null) {
      this.update({ room: null });
      return;
    }
    try {
      const room = readRoom(await this.client.readAgentRoom(this.sessionId, roomId, ROOM_READ_LIMIT));
      if (room && room.id === this.state.selectedRoomId) this.update({ room });
    } catch (error) {
      this.update({ error: messageOf(error) });
    }
  }

  // One action at a time: true when it went through.
  private async act(key: string, action: () => Promise<void>): Promise<boolean> {
    if (this.state.busy !== "") return false;
    this.update({ busy: key, error: "" });
    try {
      await action();
      return true;
    } catch (error) {
      this.update({ error: messageOf(error) });
      return false;
    } finally {
      this.update({ busy: "" });
    }
  }

  createRoom(name: string, members: readonly string[]): Promise<boolean> {
    if (name.trim() === "" || members.length === 0) return Promise.resolve(false);
    return this.act("create-room", async () => {
      const answer = await this.client.createAgentRoom({ sessionId: this.sessionId, name: agentSlug(name), members: [...members] });
      await this.refresh();
      const roomId = idOf(answer, "room");
      if (roomId) this.selectRoom(roomId);
    });
  }

  /** Starts a member; answers its id, or null when nothing started. */
  async addMember(member: NewMember): Promise<string | null> {
    const assignment = member.assignment.trim();
    if (assignment === "") return null;
    let started: string | null = null;
    await this.act("add-agent", async () => {
      const taskName = uniqueMemberId(member.memberId, this.state.team);
      const answer = await this.client.spawnSessionAgent({
        sessionId: this.sessionId,
        taskName,
        message: assignment,
        ...(member.identity !== "main" ? { agentRef: member.identity } : {}),
        workspace: member.workspace,
      });
      started = idOf(answer, "agent");
      if (started) this.update({ selectedMemberId: started });
      await this.refresh();
    });
    return started;
  }

  postToRoom(draft: string): Promise<boolean> {
    const room = this.state.room;
    const message = draft.trim();
    if (!room || room.closedAt || message === "") return Promise.resolve(false);
    return this.act("room-message", async () => {
      const posted = readRoom(await this.client.postAgentRoom({ sessionId: this.sessionId, room: room.id, message, wake: true }));
      if (posted) this.update({ room: posted });
      await this.refresh();
    });
  }

  messageMember(draft: string): Promise<boolean> {
    const target = this.state.selectedMemberId;
    const message = draft.trim();
    if (target === null || message === "") return Promise.resolve(false);
    return this.act("direct-message", async () => {
      await this.client.messageSessionAgent({ sessionId: this.sessionId, target, message, wake: true });
      await this.refresh();
    });
  }

  /** Stops a member; a code task's own button names it in the key. */
  interrupt(target: string, fromTask: boolean): Promise<boolean> {
    return this.act(fromTask ? `interrupt-${target}` : "interrupt", async () => {
      await this.client.interruptSessionAgent(this.sessionId, target);
      await this.refresh();
    });
  }

  closeRoom(): Promise<boolean> {
    const roomId = this.state.selectedRoomId;
    if (roomId === null) return Promise.resolve(false);
    return this.act("close-room", async () => {
      await this.client.closeAgentRoom(this.sessionId, roomId);
      await this.refresh();
      await this.readSelectedRoom();
    });
  }

  copiedResume(taskId: string, copied: boolean, failureText: string): void {
    this.update(copied ? { error: "", copiedTaskId: taskId } : { error: failureText });
  }
}
