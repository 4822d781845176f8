import { describe, expect, it } from "vitest";
import { engineTaskList, sessionZone, type TaskSession, type TaskState } from "./engineTasks";

const t = (key: string) => `<${key}>`;
const HOME = "/home/tavo";

const sessions: TaskSession[] = [
  { id: "aaaaaaaa-1111", title: "  Draft   the\nnote ", spaceId: "personal", cwd: HOME, updatedAt: "2026-01-01T10:00:00Z" },
  { id: "bbbbbbbb-2222", title: "", spaceId: "personal", cwd: "/work/site", updatedAt: "2026-01-01T12:00:00Z" },
  { id: "cccccccc-3333", spaceId: "org", cwd: HOME, source: "cron", jobId: "nightly-report", updatedAt: "2026-01-01T11:00:00Z" },
  { id: "dddddddd-4444", spaceId: "personal", cwd: HOME, source: "gateway", sourceName: "Feishu", updatedAt: "2026-01-01T09:00:00Z" },
  { id: "eeeeeeee-5555", title: "Idle", spaceId: "personal", cwd: HOME, updatedAt: "2026-01-01T13:00:00Z" },
  { id: "ffffffff-6666", title: "Done", spaceId: "personal", cwd: HOME, updatedAt: "2026-01-01T14:00:00Z" },
];
const taskStates = new Map<string, TaskState>([
  ["bbbbbbbb-2222", { state: "waiting", brief: { goal: "Fix the build" } }],
  ["cccccccc-3333", { state: "running", phase: "stopping" }],
  ["ffffffff-6666", { state: "completed" }],
]);
const busy = new Set(["aaaaaaaa-1111", "bbbbbbbb-2222", "cccccccc-3333", "dddddddd-4444", "ffffffff-6666"]);
const spaces = [{ id: "personal", kind: "personal" }, { id: "org", name: "Acme Robotics", kind: "organization" }];

describe("the engine-switch task list", () => {
  const rows = engineTaskList(
    { sessions, busy, taskStates, spaces, activeSessionId: "dddddddd-4444", zoneOf: (s) => sessionZone(s, HOME) },
    t,
  );

  it("lists busy sessions with an absent or active task, active first, then waiting, then newest", () => {
    expect(rows.map((row) => row.sessionId)).toEqual(["dddddddd-4444", "bbbbbbbb-2222", "cccccccc-3333", "aaaaaaaa-1111"]);
  });

  it("words titles, contexts and states", () => {
    expect(rows.map(({ title, context, state, statusLabel }) => [title, context, state, statusLabel])).toEqual([
      ["<engineTaskUnknown> · dddddddd", "<engineTaskPersonalSpace> · <engineTaskConversation> · Feishu", "running", "<taskRunning>"],
      ["Fix the build", "<engineTaskPersonalSpace> · <engineTaskProject> · site", "waiting", "<taskWaiting>"],
      ["<engineTaskUnknown> · cccccccc", "Acme Robotics · <engineTaskAutomation> · nightly-report", "stopping", "<engineTaskStopping>"],
      ["Draft the note", "<engineTaskPersonalSpace> · <engineTaskConversation>", "running", "<taskRunning>"],
    ]);
    expect(rows[0]!.active).toBe(true);
  });

  it("cuts long titles to 120 and orders equal times by session id", () => {
    const long = [
      { id: "b", title: "x".repeat(300), updatedAt: "t" },
      { id: "a", title: "y", updatedAt: "t" },
    ];
    const listed = engineTaskList(
      { sessions: long, busy: new Set(["a", "b"]), taskStates: new Map(), spaces: [], activeSessionId: null, zoneOf: () => "other" },
      t,
    );
    expect(listed.map((row) => row.sessionId)).toEqual(["a", "b"]);
    expect(listed[1]!.title).toHaveLength(120);
    expect(listed[0]!.context).toBe("<engineTaskUnknown>");
  });
});
