import { describe, expect, it } from "vitest";
import { saveLabel, saveStep, type ScheduleDraft } from "./scheduleEditor";
import { defaultPicker } from "./scheduleTime";

const NOW = Date.UTC(2027, 0, 1, 12, 0);
const draft = (change: Partial<ScheduleDraft> = {}): ScheduleDraft => ({
  id: "s1",
  name: " Weekly report ",
  task: " Summarise the week ",
  picker: { ...defaultPicker("America/New_York", NOW), mode: "weekly", time: "09:05", weekdays: [5, 1] },
  agentId: "a1",
  enabled: true,
  creating: true,
  ...change,
});

describe("saving a schedule", () => {
  it.each<[string, Partial<ScheduleDraft>, string]>([
    ["a blank name", { name: "  " }, "ws.schedules.invalidFields"],
    ["a blank task", { task: "" }, "ws.schedules.invalidFields"],
    ["an archived assignee", { agentId: "gone" }, "ws.schedules.invalidFields"],
    ["a bad time", { picker: { ...draft().picker, time: "25:00" } }, "ws.schedules.invalidTime"],
  ])("refuses %s", (_name, change, notice) => {
    expect(saveStep(draft(change), true, ["a1"], NOW)).toEqual({ kind: "refused", notice });
  });

  it("asks to confirm a repeating schedule, then sends it trimmed", () => {
    expect(saveStep(draft(), false, ["a1"], NOW)).toEqual({ kind: "confirmRepeat" });
    expect(saveLabel(draft(), true)).toBe("ws.schedules.confirmRepeat");
    expect(saveStep(draft(), true, ["a1"], NOW)).toEqual({
      kind: "save",
      input: { id: "s1", name: "Weekly report", task: "Summarise the week", tz: "America/New_York", agentId: "a1", enabled: true, schedule: { kind: "cron", expr: "5 9 * * 1,5" } },
    });
  });

  it("saves a one-off schedule with one click", () => {
    const once = draft({ picker: { ...draft().picker, mode: "once", date: "2027-02-01", time: "10:00" } });
    expect(saveStep(once, false, ["a1"], NOW).kind).toBe("save");
    expect(saveLabel(draft({ creating: false }), false)).toBe("ws.schedules.save");
  });
});
