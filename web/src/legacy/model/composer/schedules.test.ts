import { describe, expect, it, vi } from "vitest";
import { COLLEAGUE_OWNER_FEATURE, ColleagueSchedules, colleagueJobs, nextRunText, type ScheduleClient } from "./colleagueSchedules";
import { interceptSchedule, ScheduleDrafts, type DraftClient } from "./scheduleDrafts";

const FEATURES = new Set([COLLEAGUE_OWNER_FEATURE]);

describe("a send to a colleague", () => {
  const context = { zone: "chat", sessionId: "s1", agentRef: "global:mira", text: "weekdays 9:30 check the build", hasAttachments: false };

  it.each([
    { why: "a schedule phrase", change: {}, features: FEATURES, kind: "draft" },
    { why: "an engine without colleague owners", change: {}, features: new Set<string>(), kind: "refused" },
    { why: "the main agent", change: { agentRef: null }, features: FEATURES, kind: "message" },
    { why: "attachments", change: { hasAttachments: true }, features: FEATURES, kind: "message" },
    { why: "another zone", change: { zone: "work" }, features: FEATURES, kind: "message" },
    { why: "no schedule", change: { text: "check the build" }, features: FEATURES, kind: "message" },
  ])("with $why is a $kind", ({ change, features, kind }) => {
    expect(interceptSchedule({ ...context, ...change }, features, "en", "Asia/Taipei").kind).toBe(kind);
  });

  it("drafts the cron fields, the task and the zone", () => {
    expect(interceptSchedule(context, FEATURES, "en", "Asia/Taipei")).toMatchObject({
      kind: "draft",
      draft: { schedule: "30 9 * * 1-5", task: "weekdays 9:30 check the build", tz: "Asia/Taipei" },
    });
    expect(interceptSchedule(context, new Set(), "zh")).toEqual({ kind: "refused", error: "请先更新 Tavo 引擎，以确保定时真正挂在这位同事上。" });
  });
});

describe("confirming a schedule draft", () => {
  const draft = { name: "Check the build", schedule: "30 9 * * 1-5", task: "check the build", tz: "Asia/Taipei" };

  function drafts(agent: string | null, client: Partial<DraftClient> = {}) {
    const calls: string[] = [];
    const full: DraftClient = {
      validateAutomationSchedule: async (schedule) => calls.push(`validate ${schedule}`),
      addAutomationDraft: async (job) => calls.push(`add ${job.ownerBotId} ${job.sessionId}`),
      ...client,
    };
    const model = new ScheduleDrafts({
      client: () => full,
      locale: () => "en",
      features: () => FEATURES,
      agentOf: () => agent,
      reloadAutomations: async () => void calls.push("reload"),
    });
    model.propose("s1", "global:mira", draft);
    return { model, calls };
  }

  it("validates, adds for the colleague, reloads and reports the result", async () => {
    const { model, calls } = drafts("global:mira");
    await model.confirm();
    expect(calls).toEqual(["validate 30 9 * * 1-5", "add global:mira s1", "reload"]);
    expect(model.getSnapshot()).toMatchObject({ pending: null, result: { sessionId: "s1", name: "Check the build" } });
  });

  it.each([
    { why: "the conversation now belongs to another colleague", agent: "global:otto", error: "The colleague conversation changed. Start again." },
    { why: "the engine refuses the schedule", agent: "global:mira", error: "x".repeat(240) },
  ])("keeps the card when $why", async ({ agent, error }) => {
    const { model, calls } = drafts(agent, {
      validateAutomationSchedule: async () => {
        throw new Error("x".repeat(300));
      },
    });
    await model.confirm();
    expect(calls).toEqual([]);
    expect(model.getSnapshot()).toMatchObject({ error, pending: { draft } });
  });

  it("gives the instruction back on cancel", () => {
    const { model } = drafts("global:mira");
    expect(model.cancel()).toBe("check the build");
    expect(model.getSnapshot().pending).toBeNull();
  });
});

describe("a colleague's schedules", () => {
  const list = {
    jobs: [
      { id: "a", name: "Review", schedule: "0 10 * * 1", tz: "Asia/Taipei", enabled: true, nextRunAt: Date.UTC(2026, 0, 5, 2, 0), ownerBotId: "global:mira" },
      { id: "b", name: "Digest", schedule: "0 9 * * *", ownerBotId: "global:otto" },
      { id: "c", name: "Unowned", schedule: "0 9 * * *" },
      { id: "d", name: "Tokens", schedule: { expression: "30 16 * * 5" }, enabled: false, ownerBotId: "global:mira" },
    ],
  };

  it("lists only the colleague's own jobs", () => {
    expect(colleagueJobs(list, "global:mira").map((job) => [job.id, job.schedule, job.enabled])).toEqual([
      ["a", "0 10 * * 1", true],
      ["d", "30 16 * * 5", false],
    ]);
  });

  it.each([
    { locale: "en" as const, tz: "Asia/Taipei", text: "Next 1/5/26, 10:00 AM" },
    { locale: "en" as const, tz: "America/New_York", text: "Next 1/4/26, 9:00 PM" },
    { locale: "zh" as const, tz: "Asia/Taipei", text: "下次 2026/1/5 上午10:00" },
  ])("shows the next run in $locale in $tz", ({ locale, tz, text }) => {
    expect(nextRunText(locale, { nextRunAt: Date.UTC(2026, 0, 5, 2, 0), tz }).replace(/\s/gu, " ")).toBe(text);
  });

  it("says when there is no next run", () => {
    expect([nextRunText("en", { nextRunAt: null, tz: "" }), nextRunText("zh", { nextRunAt: null, tz: "" })]).toEqual(["No next run", "暂无下次运行"]);
  });

  function panel(jobs: unknown = list) {
    const calls: string[] = [];
    const client: ScheduleClient = {
      listAutomation: async () => jobs,
      validateAutomationSchedule: async (schedule, tz, id) => void calls.push(`validate ${schedule} ${tz} ${id}`),
      updateAutomation: async (id, changes) => void calls.push(`update ${id} ${JSON.stringify(changes)}`),
      toggleAutomation: async (id, enabled, owner) => void calls.push(`toggle ${id} ${enabled} ${owner}`),
      deleteAutomation: async (id, owner) => void calls.push(`delete ${id} ${owner}`),
    };
    const model = new ColleagueSchedules({ client: () => client, locale: () => "en", features: () => FEATURES }, "global:mira");
    return { model, calls, client };
  }

  it("pauses, edits after validating with the job id, and deletes its own jobs", async () => {
    const { model, calls } = panel();
    await model.reload();
    await model.toggle("a", false);
    await model.saveEdit("a", { name: " Review 2 ", schedule: "0 11 * * 1", tz: "Asia/Taipei", task: "Review." });
    await model.remove("d");
    expect(calls).toEqual([
      "toggle a false global:mira",
      "validate 0 11 * * 1 Asia/Taipei a",
      'update a {"name":"Review 2","schedule":"0 11 * * 1","task":"Review.","mode":"print","tz":"Asia/Taipei","ownerBotId":"global:mira"}',
      "delete d global:mira",
    ]);
  });

  it("refuses a job of another colleague without asking the engine", async () => {
    const { model, calls } = panel();
    await model.reload();
    await model.remove("b");
    expect(calls).toEqual([]);
    expect(model.getSnapshot().error).toBe("Schedule owner changed");
  });

  it("cuts a failure to 220 characters and frees the panel", async () => {
    const { model, client } = panel();
    client.toggleAutomation = vi.fn().mockRejectedValue(new Error("y".repeat(400)));
    await model.reload();
    await model.toggle("a", false);
    expect(model.getSnapshot()).toMatchObject({ busy: false, error: "y".repeat(220) });
  });
});
