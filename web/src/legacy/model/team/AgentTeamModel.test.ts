import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AGENT_STATE_SETTLE_MS, AgentTeamModel, TEAM_REFRESH_MS } from "./AgentTeamModel";
import { OWNER, TEAM, fakeClient } from "./fakeTeamClient";

let model: AgentTeamModel | null = null;
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  model?.stop();
  model = null;
  vi.useRealTimers();
});

async function started(fake = fakeClient()) {
  model = new AgentTeamModel(fake.client, OWNER);
  model.start();
  await vi.advanceTimersByTimeAsync(0);
  return { ...fake, model };
}

describe("the agent team's refresh", () => {
  it("asks nothing and listens to nothing without both list methods", async () => {
    const { client, listeners } = await started(fakeClient(["session.agents.list"]));
    await vi.advanceTimersByTimeAsync(TEAM_REFRESH_MS);
    expect(client.listSessionAgentTeam).not.toHaveBeenCalled();
    expect(listeners.size).toBe(0);
  });

  it("reads the team at once and every 8 seconds, selecting the first open room and the first member", async () => {
    const { client, model } = await started();
    expect(model.getSnapshot()).toMatchObject({ selectedRoomId: "r-open", selectedMemberId: "a1", room: { id: "r-open" } });
    await vi.advanceTimersByTimeAsync(TEAM_REFRESH_MS);
    expect(client.listSessionAgentTeam).toHaveBeenCalledTimes(2);
    expect(client.listSessionAgentTeam).toHaveBeenLastCalledWith(OWNER);
  });

  it("merges a member's change at once and reads the team once, 300 ms after the last change of its owner", async () => {
    const { client, emit, model } = await started();
    emit({ method: "event.agent_state", sessionId: "another", agent: { id: "a1", status: "completed" } });
    emit({ method: "event.agent_state", sessionId: OWNER, agent: { id: "a1", name: "agent_member", path: "/root/agent_member", runtime: "tavo", status: "queued" } });
    await vi.advanceTimersByTimeAsync(AGENT_STATE_SETTLE_MS - 100);
    emit({ method: "event.agent_state", sessionId: OWNER, agent: { id: "a2", name: "b", path: "/root/b", runtime: "tavo", status: "working" } });
    expect(model.getSnapshot().team?.agents.map((agent) => [agent.id, agent.status])).toEqual([
      ["a1", "queued"],
      ["t1", "working"],
      ["a2", "working"],
    ]);
    await vi.advanceTimersByTimeAsync(AGENT_STATE_SETTLE_MS - 1);
    expect(client.listSessionAgentTeam).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(client.listSessionAgentTeam).toHaveBeenCalledTimes(2);
  });

  it("keeps only the newest refresh's answer and moves to the first open room when the selected one goes", async () => {
    const { client, model, setTeam } = await started();
    model.selectRoom("r-closed");
    let answerOld!: (value: unknown) => void;
    client.listSessionAgentTeam.mockImplementationOnce(() => new Promise((resolve) => (answerOld = resolve as (value: unknown) => void)));
    const stale = model.refresh();
    setTeam({ ...TEAM, rooms: [{ id: "r-open", name: "launch" }] });
    await model.refresh();
    answerOld({ agents: [], rooms: [] });
    await stale;
    expect(model.getSnapshot()).toMatchObject({ selectedRoomId: "r-open", selectedMemberId: "a1" });
    expect(model.getSnapshot().team?.agents).toHaveLength(2);
  });
});

describe("the agent team's actions", () => {
  it("starts a member under a free id, with an identity only when it is not the main agent", async () => {
    const { client, model } = await started();
    expect(await model.addMember({ identity: "main", workspace: "read-only", memberId: "Agent Member", assignment: "  Review it  " })).toBe("a-agent_member_2");
    expect(client.spawnSessionAgent).toHaveBeenLastCalledWith({ sessionId: OWNER, taskName: "agent_member_2", message: "Review it", workspace: "read-only" });
    expect(model.getSnapshot().selectedMemberId).toBe("a-agent_member_2");
    await model.addMember({ identity: "global:mira", workspace: "isolated-write", memberId: "mira", assignment: "Go" });
    expect(client.spawnSessionAgent).toHaveBeenLastCalledWith(expect.objectContaining({ agentRef: "global:mira", workspace: "isolated-write", taskName: "mira" }));
    expect(await model.addMember({ identity: "main", workspace: "read-only", memberId: "x", assignment: "   " })).toBeNull();
    expect(client.spawnSessionAgent).toHaveBeenCalledTimes(2);
  });

  it("creates a room under its slug and opens it, and posts into the open room", async () => {
    const { client, model } = await started();
    expect(await model.createRoom("Design Review!", ["a1"])).toBe(true);
    expect(client.createAgentRoom).toHaveBeenCalledWith({ sessionId: OWNER, name: "design_review", members: ["a1"] });
    expect(model.getSnapshot().selectedRoomId).toBe("r-new");
    model.selectRoom("r-open");
    await vi.advanceTimersByTimeAsync(0);
    expect(await model.postToRoom(" hi ")).toBe(true);
    expect(client.postAgentRoom).toHaveBeenCalledWith({ sessionId: OWNER, room: "r-open", message: "hi", wake: true });
    expect(model.getSnapshot().room?.messages).toHaveLength(1);
  });

  it("runs one action at a time and shows a failure's message", async () => {
    const { client, model } = await started();
    let release!: () => void;
    client.messageSessionAgent.mockImplementationOnce(() => new Promise((resolve) => (release = () => resolve({}))));
    const first = model.messageMember("Shorter");
    expect(model.getSnapshot().busy).toBe("direct-message");
    expect(await model.interrupt("t1", true)).toBe(false);
    release();
    expect(await first).toBe(true);
    client.interruptSessionAgent.mockRejectedValueOnce(new Error("agent is gone"));
    expect(await model.interrupt("t1", true)).toBe(false);
    expect(model.getSnapshot()).toMatchObject({ busy: "", error: "agent is gone" });
  });
});
