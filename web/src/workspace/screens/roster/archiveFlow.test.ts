import { describe, expect, it, vi } from "vitest";
import { phrasesFor } from "../../../i18n/workspacePhrases";
import type { ArchiveStatus } from "../../core/archiveRecords";
import type { AgentRecord } from "../../core/workspaceView";
import { runArchiveFlow, runLine, type ArchiveHost } from "./archiveFlow";

const SCOPE = JSON.stringify(["ws_1", "gen-1"]);
const MIRA = { agentId: "ag_m", kind: "colleague", state: "active", configRevision: 3, agentEpoch: 1 } as AgentRecord & Record<string, unknown>;
const ARCHIVED: Record<string, unknown> = { ...MIRA, state: "archived", agentEpoch: 2 };

function status(runs: number, scheduledTasks = 0): ArchiveStatus {
  return {
    workspaceId: "ws_1",
    resourceGeneration: "gen-1",
    agentId: "ag_m",
    configRevision: 3,
    agentEpoch: 1,
    scheduledTasks,
    runs: Array.from({ length: runs }, (_, index) => ({ runId: `r${index}`, taskId: `t${index}`, title: "", kind: "chat" as const, state: "running" as const })),
  };
}

function host(found: ArchiveStatus, archive: ArchiveHost["model"]["setAgentArchived"]) {
  let scope = SCOPE;
  const notices: { text: string; undo?: () => Promise<void> }[] = [];
  const value = {
    model: { agentArchiveStatus: vi.fn(async () => found), setAgentArchived: vi.fn(archive) },
    phrase: phrasesFor("en"),
    scope: () => scope,
    confirm: vi.fn(),
    closeConfirm: vi.fn(),
    notify: (text: string, undo?: () => Promise<void>) => notices.push({ text, undo }),
  };
  return { host: value, notices, moveScope: () => (scope = "other") };
}

describe("archive flow", () => {
  it("archives a colleague without running work at once, and Undo restores the colleague as the Core returned it", async () => {
    const { host: h, notices } = host(status(0, 2), async (_agent, archived) => ({ agent: archived ? ARCHIVED : MIRA, pausedSchedules: archived ? 2 : 0 }));
    await runArchiveFlow(h, MIRA, "Mira");
    expect(h.confirm).not.toHaveBeenCalled();
    expect(notices[0]!.text).toBe(
      "Deleted “Mira”. Conversation kept. 2 scheduled tasks paused. Restore in Settings › Colleagues › Deleted. Undo does not restart stopped tasks or paused schedules.",
    );
    await notices[0]!.undo!();
    expect(h.model.setAgentArchived).toHaveBeenLastCalledWith(ARCHIVED, false);
  });

  it("asks first when work is running, then stops exactly the runs it showed", async () => {
    const shown = status(2);
    const { host: h, notices } = host(shown, async () => ({ agent: ARCHIVED, pausedSchedules: 0, stoppedTasks: 2 }));
    await runArchiveFlow(h, MIRA, "Mira");
    expect(h.confirm).toHaveBeenCalledWith(MIRA, "Mira", shown);
    expect(h.model.setAgentArchived).not.toHaveBeenCalled();
    await runArchiveFlow(h, MIRA, "Mira", shown);
    expect(h.model.setAgentArchived).toHaveBeenCalledWith(MIRA, true, shown);
    expect(notices[0]!.text).toContain("Undo does not restart");
  });

  it.each([
    ["archive_drain_timeout", "Cleanup exceeded 10 seconds."],
    ["archive_confirmation_required", "Running tasks changed."],
    ["archive_schedule_rollback_failed", "Deletion did not complete."],
    [undefined, "The list may have changed."],
  ])("tells the refusal %s by its reason", async (reason, start) => {
    const { host: h, notices } = host(status(0), async () => {
      throw Object.assign(new Error("refused"), { archiveReason: reason });
    });
    await runArchiveFlow(h, MIRA, "Mira");
    expect(notices[0]!.text.startsWith(start)).toBe(true);
    expect(h.closeConfirm).toHaveBeenCalled();
  });

  it("stays silent when the Workspace changed meanwhile", async () => {
    const { host: h, notices, moveScope } = host(status(0), async () => {
      moveScope();
      return { agent: ARCHIVED, pausedSchedules: 0 };
    });
    await runArchiveFlow(h, MIRA, "Mira");
    expect(notices).toEqual([]);
  });
});

describe("a run's line in the confirmation", () => {
  it.each([
    ["Conversation task", "task_0123456789", "Conversation task · task_012"],
    ["Group task", "", "Group task"],
  ])("%s with the task id %j reads %j", (kind, taskId, line) => {
    expect(runLine(kind, taskId)).toBe(line);
  });
});
