import { describe, expect, it } from "vitest";
import { isScheduleRunning, readFeatureList, readSkillText, ruleDisplay, ruleExpr } from "./featureList";

const schedule = { id: "s1", name: "Daily", agentId: "ag_1", enabled: true, schedule: { kind: "cron", expr: "0 9 * * *" }, tz: "UTC", task: "Report", source: "chat" };
const skill = { id: "k1", description: "Notes", source: "global", version: "v1", availableVersion: "v2", enabled: true, locked: false };

describe("the feature list", () => {
  it("reads skills, schedules, run states and the scheduler's next runs", () => {
    const list = readFeatureList({
      revision: 3,
      skills: [skill],
      schedules: [{ ...schedule, anchor: { conversationId: "c", messageId: "m" } }],
      scheduler: {
        entries: [{ id: "s1", nextRunAt: "2030-01-01T09:00:00Z" }],
        schedules: { s1: { lastRun: { state: "running" }, nextRunAt: 5, awaitingHandoff: true } },
      },
    })!;
    expect(list.revision).toBe(3);
    expect(list.skills).toEqual([skill]);
    expect(list.schedules).toEqual([{ ...schedule, anchor: { conversationId: "c", messageId: "m" } }]);
    expect(list.nextRuns.get("s1")).toBe("2030-01-01T09:00:00Z");
    expect(list.runs.s1).toEqual({ lastRun: { state: "running", reason: "", occurredAt: "" }, nextRunAt: 5, awaitingHandoff: true });
    expect(isScheduleRunning(list)).toBe(true);
  });

  it.each([
    ["not an object", 7],
    ["without an id", { ...schedule, id: undefined }],
    ["with a numeric id", { ...schedule, id: 4 }],
    ["without a rule", { ...schedule, schedule: undefined }],
    ["with a rule that is text", { ...schedule, schedule: "0 9 * * *" }],
  ])("leaves out a schedule %s and keeps the rest", (_name, bad) => {
    const list = readFeatureList({ revision: 1, schedules: [bad, schedule], skills: [{ description: "no id" }, skill] })!;
    expect(list.schedules.map((entry) => entry.id)).toEqual(["s1"]);
    expect(list.skills.map((entry) => entry.id)).toEqual(["k1"]);
  });

  it("fills what an older schedule lacks: no owner, not enabled, no texts", () => {
    const [older] = readFeatureList({ revision: 0, schedules: [{ id: "o", schedule: { kind: "every", everyMs: 900000, display: "every:15m" } }] })!.schedules;
    expect(older).toEqual({ id: "o", name: "", schedule: { kind: "every", everyMs: 900000, display: "every:15m" }, tz: "", task: "", agentId: "", enabled: false, source: "" });
    expect([ruleExpr(older!.schedule), ruleDisplay(older!.schedule)]).toEqual(["", "every:15m"]);
  });

  it.each([
    ["no object", null],
    ["no revision", { schedules: [] }],
    ["a negative revision", { revision: -1 }],
    ["a fractional revision", { revision: 1.5 }],
  ])("is refused whole with %s", (_name, value) => {
    expect(readFeatureList(value)).toBeNull();
  });

  it("reads a skill's text only with its id and content", () => {
    expect(readSkillText({ id: "k1", content: "# Notes" })).toEqual({ id: "k1", content: "# Notes" });
    expect(readSkillText({ id: "k1" })).toBeNull();
  });
});
