import { describe, expect, it } from "vitest";
import type { WorkspaceView } from "../core/workspaceView";
import { GEN, WS } from "../testing/runRecords";
import { AG_2, AG_3 } from "../testing/workspaceRecords";
import { taskStatus, workspaceActivity } from "./workspaceActivity";

const NOW = Date.parse("2026-03-01T10:00:00Z");
const LATER = "2026-03-01T11:00:00Z";
const EARLIER = "2026-03-01T09:00:00Z";

function snapshot(agentId: string, conversation: Record<string, unknown>, approvals: Record<string, unknown>[] = []): WorkspaceView {
  return {
    syntheticOnly: false,
    workspaceId: WS,
    resourceGeneration: GEN,
    selectedAgentId: agentId,
    agents: [],
    conversation: { state: "idle", history: [], ...conversation },
    approvals,
  } as unknown as WorkspaceView;
}
const card = (id: string, change: Record<string, unknown> = {}) => ({ id, workspaceId: WS, resourceGeneration: GEN, agentId: AG_2, expiresAt: LATER, ...change });

describe("Workspace activity", () => {
  it.each([
    ["pending_approval", "pending"],
    ["needs_input", "reply"],
    ["interrupted", "blocked"],
    ["draining", "running"],
    ["offline_queued", "dispatched"],
    ["canceled", "cancelled"],
    ["toString", "unknown"],
    [undefined, "unknown"],
  ])("maps the raw status %s to %s", (raw, status) => {
    expect(taskStatus(raw)).toBe(status);
  });

  it("waits on live approvals of the colleague's own conversation only", () => {
    const cards = [card("a1"), card("a2", { expiresAt: EARLIER }), card("a3", { agentId: AG_3 }), card("a4", { status: "approved" }), card("a5", { resourceGeneration: "old" })];
    const activity = workspaceActivity([snapshot(AG_2, { taskId: "t1", taskState: "running" }, cards)], [], NOW, false);
    expect(activity.waiting).toEqual([{ agentId: AG_2, kind: "approval", id: "a1" }]);
    expect(activity.tasks).toEqual([{ id: "t1", agentId: AG_2, status: "pending" }]);
  });

  it("drops approvals of a settled task, waits on replies, and adds unlisted work records", () => {
    const activity = workspaceActivity(
      [snapshot(AG_2, { taskId: "t1", taskState: "completed" }, [card("a1")]), snapshot(AG_3, { taskId: "t2", taskState: "waiting_user" })],
      [
        { taskId: "t1", status: "running" },
        { taskId: "t9", status: "completed" },
      ],
      NOW,
      true,
    );
    expect(activity.waiting).toEqual([{ agentId: AG_3, kind: "reply", id: "t2" }]);
    expect(activity.tasks.map((task) => [task.id, task.status])).toEqual([
      ["t1", "completed"],
      ["t2", "reply"],
      ["t9", "completed"],
    ]);
    expect(activity.incomplete).toBe(true);
  });
});
