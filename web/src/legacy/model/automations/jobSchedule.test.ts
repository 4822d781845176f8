import { describe, expect, it } from "vitest";
import { ENGLISH_AUTOMATION_COPY, automationCopy } from "./automationCopy";
import type { AutomationJob } from "./automationRecords";
import { acceptedTime, durationText } from "./automationTimes";
import { jobScheduleExpression, jobScheduleLabel } from "./jobSchedule";

const copy = automationCopy(ENGLISH_AUTOMATION_COPY);
const job = (fields: Partial<AutomationJob>): AutomationJob => ({ id: "j", name: "J", ...fields });
const NOW = new Date(2026, 5, 10, 12, 0).getTime();
const TOMORROW_AT_NINE = new Date(2026, 5, 11, 9, 0).toISOString();

describe("a job's schedule", () => {
  it.each([
    [{ schedule: { everyMs: 5_400_000 } }, "every 90m", "Every 90 minutes"],
    [{ schedule: { everyMs: 7_200_000 } }, "every 2h", "Every 2 hours"],
    [{ schedule: { everyMs: 172_800_000 } }, "every 2d", "Every 2 days"],
    [{ schedule: { everyMs: 20_000 } }, "every 1m", "Every 1 minutes"],
    [{ scheduleSpec: "0 9 * * *" }, "0 9 * * *", "Daily 09:00"],
    [{ scheduleSpec: "30 9 * * 1-5" }, "30 9 * * 1-5", "Weekly 09:30"],
    [{ schedule: { cron: "cron: `5 7 * * 0`" } }, "cron: `5 7 * * 0`", "Weekly 07:05"],
    [{ schedule: { expression: "`0 18 * * *`" } }, "`0 18 * * *`", "Daily 18:00"],
    // A day of the month or a month makes it neither daily nor weekly.
    [{ schedule: { cron: "0 7 1 * *" } }, "0 7 1 * *", "0 7 1 * *"],
    [{ scheduleSpec: "0 9 * 6 *" }, "0 9 * 6 *", "0 9 * 6 *"],
    [{ scheduleSpec: "*/5 * * * *" }, "*/5 * * * *", "*/5 * * * *"],
    [{ schedule: { kind: "once", runAt: TOMORROW_AT_NINE } }, TOMORROW_AT_NINE, "Once · Tomorrow 09:00"],
    [{ schedule: "every 3h" }, "every 3h", "Every 3 hours"],
    [{ scheduleSpec: "daily", schedule: "Every morning" }, "daily", "Every morning"],
    [{ scheduleLabel: "Ready label", scheduleSpec: "0 9 * * *" }, "0 9 * * *", "Ready label"],
    [{ schedule: { label: "Quarterly", expression: "0 9 1 1 *" } }, "0 9 1 1 *", "Quarterly"],
    [{}, "", "No upcoming run"],
  ])("%j reads %j, labelled %j", (fields, expression, label) => {
    expect(jobScheduleExpression(job(fields))).toBe(expression);
    expect(jobScheduleLabel(job(fields), copy, "en-GB", NOW)).toBe(label);
  });
});

describe("accepted times", () => {
  it.each([
    [1_700_000_000, 1_700_000_000_000],
    [1_700_000_000_000, 1_700_000_000_000],
    ["2023-11-14T22:13:20Z", 1_700_000_000_000],
    ["2023-11-14T22:13:20.000Z", 1_700_000_000_000],
    ["0 7 1 * *", null],
    ["", null],
    [Number.NaN, null],
    [null, null],
  ])("%j is %j", (value, expected) => {
    expect(acceptedTime(value)).toBe(expected);
  });
});

describe("durations", () => {
  it.each([
    [950, "950ms"],
    [9_500, "9.5s"],
    [12_345, "12s"],
    [125_000, "2m 5s"],
    [120_000, "2m"],
    [119_700, "2m"],
    [-1, ""],
    [Number.POSITIVE_INFINITY, ""],
  ])("%j ms reads %j", (ms, text) => {
    expect(durationText(ms)).toBe(text);
  });
});
