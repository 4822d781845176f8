import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { AutomationView } from "./automationRecords";
import { AutomationBoard, BOARD_POLL_MS, type BoardClient, type BoardHost } from "./AutomationBoard";

const BOARD = {
  jobs: [{ id: "digest", name: "Digest" }],
  sessions: [
    { id: "run-1", source: "cron", jobId: "digest", updatedAt: "2026-06-01T10:00:00Z" },
    { id: "run-2", source: "cron", jobId: "digest", updatedAt: "2026-06-01T11:00:00.000Z" },
    { id: "chat", source: "interactive" },
  ],
};

function setup(overrides: Partial<BoardHost> = {}) {
  let view: AutomationView = "tasks";
  const host = {
    personal: true,
    zoneIsAuto: true,
    seen: null as string | null,
    unseen: -1,
    errors: [] as string[],
    forked: [] as string[],
  };
  const boardHost: BoardHost = {
    isPersonal: () => host.personal,
    inAutomationZone: () => host.zoneIsAuto,
    settingsShowRuns: () => false,
    view: () => view,
    setView: (next) => void (view = next),
    setUnseenRunCount: (count) => void (host.unseen = count),
    readSeen: () => host.seen,
    writeSeen: (text) => void (host.seen = text),
    showError: (text) => void host.errors.push(text),
    forkRun: async (id) => void host.forked.push(id),
    now: () => new Date("2026-06-01T10:30:00Z"),
    ...overrides,
  };
  const client = { listAutomation: vi.fn<BoardClient["listAutomation"]>(async () => BOARD), resumeSession: vi.fn<BoardClient["resumeSession"]>() };
  const board = new AutomationBoard(boardHost);
  return { host, client, board, view: () => view };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("the board's data", () => {
  it("loads at once and every 30 seconds, keeping only runs, and counts them all unseen without a mark", async () => {
    const { client, board, host } = setup();
    board.attach(client);
    await vi.waitFor(() => expect(board.getSnapshot().data).not.toBeNull());
    expect(board.getSnapshot().data).toMatchObject({ sessions: [{ id: "run-1" }, { id: "run-2" }] });
    expect(host.unseen).toBe(2);
    await vi.advanceTimersByTimeAsync(BOARD_POLL_MS);
    expect(client.listAutomation).toHaveBeenCalledTimes(2);
    board.detach();
    await vi.advanceTimersByTimeAsync(BOARD_POLL_MS);
    expect(client.listAutomation).toHaveBeenCalledTimes(2);
  });

  it("asks nothing outside the personal Space and drops an answer that arrives after leaving it", async () => {
    const { client, board, host } = setup();
    host.personal = false;
    board.attach(client);
    await vi.advanceTimersByTimeAsync(0);
    expect(client.listAutomation).not.toHaveBeenCalled();
    host.personal = true;
    let answer!: (value: unknown) => void;
    client.listAutomation.mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)));
    const loading = board.load();
    host.personal = false;
    answer(BOARD);
    await loading;
    expect(board.getSnapshot().data).toBeNull();
    board.detach();
  });

  it("reads a missing method as an engine too old, and keeps the last board after a failure", async () => {
    const { client, board } = setup();
    client.listAutomation.mockResolvedValueOnce(null);
    board.attach(client);
    await vi.waitFor(() => expect(board.getSnapshot().data).toBe("old-server"));
    client.listAutomation.mockRejectedValueOnce(new Error("busy"));
    await board.load();
    expect(board.getSnapshot().data).toBe("old-server");
    board.detach();
  });

  it("marks runs seen on the run history and counts only later updates", async () => {
    const { client, board, host, view } = setup();
    board.attach(client);
    await vi.waitFor(() => expect(host.unseen).toBe(2));
    board.changeView("runs");
    expect([view(), host.seen, host.unseen]).toEqual(["runs", "2026-06-01T10:30:00.000Z", 0]);
    board.changeView("tasks");
    board.refreshUnseen();
    expect(host.unseen).toBe(1);
    board.detach();
  });
});

describe("a run's replay", () => {
  it("opens the history read-only without reminder-only messages, and forks the run", async () => {
    const { client, board, host } = setup();
    client.resumeSession.mockResolvedValue({ history: [{ role: "user", text: "<system-reminder>x</system-reminder>" }, { role: "user", text: "Go" }, { role: "assistant", text: "Done" }] });
    board.attach(client);
    await vi.waitFor(() => expect(board.getSnapshot().data).not.toBeNull());
    await board.openReplay("run-1");
    expect(board.getSnapshot().replay?.items).toEqual([{ kind: "user", text: "Go" }, { kind: "text", text: "Done" }]);
    await board.forkReplay();
    expect(host.forked).toEqual(["run-1"]);
    board.detach();
  });

  it("drops a replay that answers after the user left the zone or changed the view, and shows errors", async () => {
    const { client, board, host } = setup();
    board.attach(client);
    await vi.waitFor(() => expect(board.getSnapshot().data).not.toBeNull());
    client.resumeSession.mockResolvedValueOnce({ history: [] });
    const first = board.openReplay("run-1");
    host.zoneIsAuto = false;
    await first;
    host.zoneIsAuto = true;
    client.resumeSession.mockResolvedValueOnce({ history: [] });
    const second = board.openReplay("run-2");
    board.changeView("paused");
    await second;
    expect(board.getSnapshot().replay).toBeNull();
    client.resumeSession.mockRejectedValueOnce(new Error("gone"));
    await board.openReplay("run-1");
    expect([board.getSnapshot().replay, board.getSnapshot().loadingRunId, host.errors]).toEqual([null, null, ["gone"]]);
    board.detach();
  });
});
