import { describe, expect, it } from "vitest";
import { ENGLISH_AUTOMATION_COPY, automationCopy } from "./automationCopy";
import type { AutomationJob, AutomationRun, BoardRecords } from "./automationRecords";
import { attentionMetric, pageJobs, runList, unseenRunCount, upNext, viewCounts } from "./boardLists";

const copy = automationCopy(ENGLISH_AUTOMATION_COPY);
const job = (id: string, fields: Partial<AutomationJob> = {}): AutomationJob => ({ id, name: id, ...fields });

const JOBS: AutomationJob[] = [
  job("late", { nextRunAt: "2026-06-03T10:00:00Z", lastRunAt: 1 }),
  job("paused", { enabled: false, lastStatus: "error" }),
  job("failing", { lastStatus: "error", cwd: "/srv/Harbor" }),
  job("early", { nextRunAt: 1_780_000_000, lastRunAt: 1, description: "Digest of merges" }),
  job("unscheduled", { lastRunAt: 1 }),
  job("done", { schedule: { kind: "once" }, lastRunAt: 1 }),
  job("fresh", { nextRuns: ["2026-06-02T10:00:00Z"] }),
];
const records = (scheduler?: BoardRecords["scheduler"]): BoardRecords => ({ jobs: JOBS, sessions: [], scheduler });
const names = (listed: { job: AutomationJob }[]) => listed.map((entry) => entry.job.name);

describe("the page's list", () => {
  it.each([
    ["tasks", "", ["failing", "fresh", "early", "late", "unscheduled", "paused", "done"]],
    ["attention", "", ["failing"]],
    ["paused", "", ["paused"]],
    ["tasks", "  HARBOR ", ["failing"]],
    ["tasks", "merges", ["early"]],
    ["paused", "failing", []],
  ] as const)("view %s with search %j", (view, search, expected) => {
    expect(names(pageJobs(records(), view, search, copy))).toEqual(expected);
  });

  it("counts offline jobs as needing attention in the sidebar, not in the page's metric", () => {
    const offline = records({ installed: true, healthy: false });
    expect(viewCounts(offline)).toEqual({ tasks: 7, attention: 6, paused: 1, runs: 0 });
    expect(attentionMetric(JOBS, offline.scheduler)).toBe(0);
    expect(viewCounts(records())).toMatchObject({ attention: 1 });
    expect(attentionMetric(JOBS)).toBe(1);
  });
});

describe("up next", () => {
  it.each([
    ["the earliest enabled next run", JOBS, "early"],
    ["skips paused jobs", [job("p", { enabled: false, nextRunAt: 1 }), job("e", { nextRunAt: 2 })], "e"],
    ["calculating when only a deferred job is left", [job("d", { nextRunDeferred: true })], "deferred"],
    ["nothing", [job("n")], null],
  ] as const)("%s", (_, jobs, expected) => {
    const next = upNext(jobs);
    expect(next === null || next === "deferred" ? next : next.job.name).toBe(expected);
  });
});

describe("the run list", () => {
  const jobs = [job("digest", { lastStatus: "error", lastError: "Refused" })];
  const run = (id: string, fields: Partial<AutomationRun>): AutomationRun => ({ id, source: "cron", jobId: "digest", ...fields });

  it("sorts newest first and fills only the job's latest run from the job", () => {
    const listed = runList(
      [
        run("old", { startedAt: 1_700_000_000 }),
        run("undated", { title: "Undated" }),
        run("newest", { startedAt: "2026-01-01T00:00:00Z", jobName: "Digest run" }),
        run("middle", { updatedAt: "2025-01-01T00:00:00Z", status: "ok", unread: true }),
      ],
      jobs,
      copy,
    );
    expect(listed.map((entry) => [entry.run.id, entry.status, entry.error, entry.attention, entry.fresh])).toEqual([
      ["newest", "error", "Refused", true, false],
      ["middle", "ok", "", false, true],
      ["old", "", "", false, false],
      ["undated", "", "", false, false],
    ]);
    expect(listed[0]!.name).toBe("Digest run");
    expect(listed[2]!.name).toBe("digest");
  });

  it.each([
    [{ needsAttention: true, status: "ok" }, true],
    [{ status: "timed_out" }, true],
    [{ error: "Boom" }, false],
  ])("%j is marked for attention: %s", (fields, attention) => {
    expect(runList([run("r", fields)], [], copy)[0]!.attention).toBe(attention);
  });

  it("names a run without a job after its title, else the task text", () => {
    expect(runList([{ id: "a", title: "Title" }, { id: "b" }], [], copy).map((entry) => entry.name)).toEqual(["Title", copy.task]);
  });
});

describe("unseen runs", () => {
  const runs: AutomationRun[] = [{ id: "a", updatedAt: "2026-06-01T10:00:00.000Z" }, { id: "b", updatedAt: "2026-06-01T11:00:00Z" }, { id: "c", updatedAt: "someday" }];
  it.each([
    ["a missing mark makes every run unseen", null, 3],
    // "someday" does not parse and, as a text, sorts after every ISO time.
    ["the same instant in another spelling is seen", "2026-06-01T10:00:00Z", 2],
    ["compares instants, not texts", "2026-06-01T10:30:00+01:00", 3],
    ["an unreadable mark compares as text", "2026", 3],
    ["a later mark leaves the unreadable run", "2026-06-02T00:00:00Z", 1],
  ])("%s", (_, seen, count) => {
    expect(unseenRunCount(runs, seen)).toBe(count);
  });
});
