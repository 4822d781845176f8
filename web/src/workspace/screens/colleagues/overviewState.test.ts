import { describe, expect, it } from "vitest";
import type { AgentRecord, WorkspaceView } from "../../core/workspaceView";
import { AG, GEN, WS } from "../../testing/runRecords";
import { AG_2, AG_3, agent, conversation, view } from "../../testing/workspaceRecords";
import { buildTaskLists, updateActivity, type ActivityMemory } from "./overviewState";

const NOW = Date.parse("2026-05-01T10:00:00Z");
const at = (minutes: number) => new Date(NOW + minutes * 60_000).toISOString();

function snapshot(agentId: string, change: Record<string, unknown> = {}, approvals: unknown[] = []): WorkspaceView {
  return view({ selectedAgentId: agentId, conversation: conversation(change), approvals }) as unknown as WorkspaceView;
}

function approval(id: string, agentId: string, minutes: number, fields: Record<string, unknown> = {}) {
  return { id, workspaceId: WS, resourceGeneration: GEN, agentId, expiresAt: at(minutes), kind: "agent_create", draft: { displayName: `Hire ${id}` }, ...fields };
}

describe("tasks board lists", () => {
  it("leaves out the tasks, waiting records and work records of a deleted (archived) colleague", () => {
    const agents = [{ ...agent(AG_2, "Mira"), state: "archived" }, agent(AG_3, "Jun"), { ...agent("ag_old", "Jun"), state: "archived" }] as unknown as AgentRecord[];
    const lists = buildTaskLists(
      [
        snapshot(AG_2, { taskId: "t1", objective: "Checklist", taskState: "waiting_reply" }, [approval("p1", AG_2, 60)]),
        snapshot(AG_3, { taskId: "t2", objective: "Report", taskState: "waiting_reply" }),
      ],
      [
        { taskId: "w1", objective: "Figures", status: "waiting_reply", colleague: "Mira" },
        // An active colleague shares the archived one's name: its records stay.
        { taskId: "w2", objective: "Notes", status: "running", colleague: "Jun" },
      ],
      NOW,
      "en",
      agents,
    );
    expect(lists.tasks.map((task) => task.id)).toEqual(["t2", "w2"]);
    expect(lists.waiting.map((record) => record.id)).toEqual(["t2"]);
  });

  it("puts high-priority approvals first, an approval expiring within 30 minutes before a later one", () => {
    const lists = buildTaskLists(
      [
        snapshot(AG, {}, [approval("b-late", AG, 120), approval("a-soon", AG, 20), approval("c-later", AG, 90)]),
        snapshot(AG_2, {}, [approval("d-risky", AG_2, 240, { risk: "high" }), approval("a-soon", AG_2, 20)]),
      ],
      [],
      NOW,
      "en",
    );
    expect(lists.waiting.map((record) => record.id)).toEqual(["a-soon", "d-risky", "c-later", "b-late"]);
    expect(lists.waiting[0]).toMatchObject({ kind: "approval", title: "Hire a-soon", highPriority: true });
  });

  it("lists a task once, from its conversation, and shows a task waiting on an approval only through the approval", () => {
    const lists = buildTaskLists(
      [
        snapshot(AG_2, { taskId: "t1", objective: "Report", taskState: "running" }, [approval("p1", AG_2, 60)]),
        snapshot(AG_3, { taskId: "t2", objective: "Checklist", taskState: "waiting_reply" }),
      ],
      [
        { taskId: "t1", objective: "Report (old)", status: "completed", colleague: "Mira" },
        { taskId: "t3", objective: "Notes", status: "canceled", colleague: "Ada" },
      ],
      NOW,
      "en",
    );
    expect(lists.tasks).toEqual([
      { id: "t1", agentId: AG_2, title: "Report", status: "pending", group: "needsYou" },
      { id: "t2", agentId: AG_3, title: "Checklist", status: "reply", group: "needsYou" },
      { id: "t3", title: "Notes", status: "cancelled", group: "closed", colleagueLabel: "Ada" },
    ]);
    expect(lists.waiting.map((record) => [record.id, record.kind])).toEqual([
      ["p1", "approval"],
      ["t2", "reply"],
    ]);
  });

  it("leaves out expired approvals and those of a finished task", () => {
    const lists = buildTaskLists([snapshot(AG, { taskId: "t", taskState: "completed" }, [approval("x", AG, 10)]), snapshot(AG_2, {}, [approval("y", AG_2, -1)])], [], NOW, "en");
    expect(lists.waiting).toEqual([]);
  });
});

describe("unread activity", () => {
  const history = (...roles: string[]) => roles.map((role) => (role === "user" ? { role, content: "hi" } : { role, text: "ok" }));

  it("counts an answer that arrives while another colleague is shown, and clears it on selection", () => {
    const memory = new Map<string, ActivityMemory>();
    updateActivity([snapshot(AG), snapshot(AG_2, { history: history("user") })], AG, memory, 1);
    const after = updateActivity([snapshot(AG), snapshot(AG_2, { history: history("user", "assistant") })], AG, memory, 2);
    expect(after.get(AG_2)).toEqual({ observedAt: 2, unread: 1 });
    const again = updateActivity([snapshot(AG), snapshot(AG_2, { history: history("user", "assistant") })], AG, memory, 3);
    expect(again.get(AG_2)).toEqual({ observedAt: 2, unread: 1 });
    const selected = updateActivity([snapshot(AG_2, { history: history("user", "assistant") })], AG_2, memory, 4);
    expect(selected.get(AG_2)!.unread).toBe(0);
  });

  it("takes the Core's unread count when the conversation gives one", () => {
    const activity = updateActivity([snapshot(AG_2, { unreadCount: 7 })], AG, new Map(), 1);
    expect(activity.get(AG_2)!.unread).toBe(7);
  });
});
