import { describe, expect, it } from "vitest";
import { defaultPicker, pickerFromSchedule, scheduleFromPicker, type PickerValue } from "./scheduleTime";

const NY = "America/New_York";
const NOW = Date.UTC(2027, 0, 1, 12, 0);
const base: PickerValue = { ...defaultPicker(NY, NOW) };

describe("writing the picker into a schedule", () => {
  it.each<[string, Partial<PickerValue>, unknown]>([
    ["weekly days sorted, no leading zeros", { mode: "weekly", time: "09:05", weekdays: [5, 1] }, { kind: "cron", expr: "5 9 * * 1,5" }],
    ["daily at midnight", { mode: "daily", time: "00:00" }, { kind: "cron", expr: "0 0 * * *" }],
    ["weekly with no day", { mode: "weekly", time: "09:00", weekdays: [] }, "invalid_weekdays"],
    ["weekly with a repeated day", { mode: "weekly", time: "09:00", weekdays: [2, 2] }, "invalid_weekdays"],
    ["weekly with day 7", { mode: "weekly", time: "09:00", weekdays: [7] }, "invalid_weekdays"],
    ["daily at 24:00", { mode: "daily", time: "24:00" }, "invalid_time"],
    ["daily with a one-digit hour", { mode: "daily", time: "9:00" }, "invalid_time"],
    ["15 minutes is the lower bound", { mode: "interval", interval: "15", intervalUnit: "minutes" }, { kind: "every", everyMs: 900_000, display: "every:15m" }],
    ["14 minutes is too short", { mode: "interval", interval: "14", intervalUnit: "minutes" }, "invalid_interval"],
    ["zero", { mode: "interval", interval: "0", intervalUnit: "minutes" }, "invalid_interval"],
    ["a leading zero", { mode: "interval", interval: "015", intervalUnit: "minutes" }, "invalid_interval"],
    ["one hour", { mode: "interval", interval: "1", intervalUnit: "hours" }, { kind: "every", everyMs: 3_600_000, display: "every:1h" }],
    ["365 days is the upper bound", { mode: "interval", interval: "8760", intervalUnit: "hours" }, { kind: "every", everyMs: 31_536_000_000, display: "every:8760h" }],
    ["8,761 hours is too long", { mode: "interval", interval: "8761", intervalUnit: "hours" }, "invalid_interval"],
    ["a huge number", { mode: "interval", interval: "99999999999999999999", intervalUnit: "hours" }, "invalid_interval"],
    ["once in winter (UTC−5)", { mode: "once", date: "2027-01-10", time: "08:30" }, { kind: "once", runAt: Date.UTC(2027, 0, 10, 13, 30), display: "at 2027-01-10T13:30:00.000Z" }],
    ["once in summer (UTC−4)", { mode: "once", date: "2027-07-01", time: "08:30" }, { kind: "once", runAt: Date.UTC(2027, 6, 1, 12, 30), display: "at 2027-07-01T12:30:00.000Z" }],
    ["once in the spring-forward gap", { mode: "once", date: "2027-03-14", time: "02:30" }, "nonexistent_time"],
    ["once just after the gap", { mode: "once", date: "2027-03-14", time: "03:00" }, { kind: "once", runAt: Date.UTC(2027, 2, 14, 7, 0), display: "at 2027-03-14T07:00:00.000Z" }],
    ["once in the repeated fall-back hour", { mode: "once", date: "2027-11-07", time: "01:30" }, "ambiguous_time"],
    ["once after the repeated hour", { mode: "once", date: "2027-11-07", time: "02:00" }, { kind: "once", runAt: Date.UTC(2027, 10, 7, 7, 0), display: "at 2027-11-07T07:00:00.000Z" }],
    ["once in the past", { mode: "once", date: "2026-12-31", time: "23:00" }, "past_time"],
    ["once on 31 February", { mode: "once", date: "2027-02-31", time: "10:00" }, "invalid_date"],
    ["an unknown zone", { mode: "daily", time: "10:00", tz: "Mars/Olympus" }, "invalid_timezone"],
    ["an unsupported record", { mode: "unsupported" }, "unsupported_schedule"],
  ])("%s", (_name, change, expected) => {
    const result = scheduleFromPicker({ ...base, ...change }, NOW);
    expect(result.ok ? result.schedule : result.error).toEqual(expected);
  });

  it.each([
    ["Asia/Kolkata", Date.UTC(2027, 4, 1, 4, 30)],
    ["Asia/Kathmandu", Date.UTC(2027, 4, 1, 4, 15)],
  ])("finds the offset of %s", (tz, runAt) => {
    const result = scheduleFromPicker({ ...base, tz, mode: "once", date: "2027-05-01", time: "10:00" }, NOW);
    expect(result.ok && result.schedule).toMatchObject({ runAt });
  });
});

describe("reading a schedule into the picker", () => {
  it.each<[string, unknown, Partial<PickerValue>]>([
    ["90 minutes", { kind: "every", everyMs: 5_400_000 }, { mode: "interval", interval: "90", intervalUnit: "minutes" }],
    ["2 hours", { kind: "every", everyMs: 7_200_000 }, { mode: "interval", interval: "2", intervalUnit: "hours" }],
    ["daily cron", { kind: "cron", expr: "0 7 * * *" }, { mode: "daily", time: "07:00" }],
    ["weekly cron", { kind: "cron", expr: "5 9 * * 1,5" }, { mode: "weekly", time: "09:05", weekdays: [1, 5] }],
    ["once", { kind: "once", runAt: Date.UTC(2027, 6, 1, 12, 30) }, { mode: "once", date: "2027-07-01", time: "08:30" }],
  ])("%s", (_name, record, expected) => {
    expect(pickerFromSchedule(record as never, NY, NOW)).toMatchObject({ ...expected, tz: NY });
  });

  it.each<[string, unknown]>([
    ["a range of days", { kind: "cron", expr: "0 9 * * 1-5" }],
    ["a step", { kind: "cron", expr: "*/5 * * * *" }],
    ["minute 60", { kind: "cron", expr: "60 9 * * *" }],
    ["a repeated day", { kind: "cron", expr: "0 9 * * 1,1" }],
    ["under 15 minutes", { kind: "every", everyMs: 600_000 }],
    ["seconds", { kind: "every", everyMs: 900_500 }],
    ["an unknown kind", { kind: "at", when: "noon" }],
  ])("keeps %s as unsupported, and it cannot be saved", (_name, record) => {
    const picker = pickerFromSchedule(record as never, NY, NOW);
    expect(picker).toMatchObject({ mode: "unsupported", original: record });
    expect(scheduleFromPicker(picker, NOW)).toEqual({ ok: false, error: "unsupported_schedule" });
  });

  it("round-trips what the picker writes", () => {
    for (const change of [{ mode: "weekly", time: "18:45", weekdays: [0, 6] }, { mode: "interval", interval: "3", intervalUnit: "hours" }] as const) {
      const written = scheduleFromPicker({ ...base, ...change }, NOW);
      if (!written.ok) throw new Error(written.error);
      expect(pickerFromSchedule(written.schedule, NY, NOW)).toMatchObject(change);
    }
  });

  it("falls back to the system zone for an unknown zone", () => {
    expect(pickerFromSchedule({ kind: "cron", expr: "0 7 * * *" }, "Nowhere/Else", NOW).tz).not.toBe("Nowhere/Else");
  });
});
