import { describe, expect, it } from "vitest";
import { MAX_SCHEDULE_TEXT, parseScheduleText } from "./parseScheduleText";

const ZONE = "Asia/Shanghai";
const scheduleOf = (text: unknown) => parseScheduleText(text, ZONE)?.schedule ?? null;

describe("parseScheduleText", () => {
  it.each([
    ["每天下午3点整理日报", "0 15 * * *"],
    ["每周一 9:00 周会", "0 9 * * 1"],
    ["每星期天上午10点开会", "0 10 * * 0"],
    ["每周7 8:05 备份", "5 8 * * 0"],
    ["每个周六早上7点半跑步", "30 7 * * 6"],
    ["weekdays 9:30 check the build", "30 9 * * 1-5"],
    ["WEEKDAY 18:00 wrap up", "0 18 * * 1-5"],
    ["工作日的9点15分检查邮件", "15 9 * * 1-5"],
    ["Daily 07:45 stand-up notes", "45 7 * * *"],
    ["每日在8点5分提醒我", "5 8 * * *"],
    // Half past is read, and midnight is hour 0 rather than noon.
    ["每天8点半写周报", "30 8 * * *"],
    ["每天晚上12点备份", "0 0 * * *"],
    ["每天下午12点吃饭", "0 12 * * *"],
    ["每天下午13点开会", "0 13 * * *"],
    ["每天晚上9点复盘", "0 21 * * *"],
    ["每天 下午 3点整理", "0 15 * * *"],
  ])("%s reads as %s", (text, schedule) => {
    expect(scheduleOf(text)).toBe(schedule);
  });

  it.each([
    ["no colon or 点 after the hour", "daily at 9am"],
    ["no repetition word", "3点开会"],
    ["an hour past 23", "25:00 daily"],
    ["a minute past 59", "daily 9:75"],
    ["three minute digits", "daily 9:300"],
    ["no time of day", "每天整理日报"],
    ["the tail of a longer number", "daily 123:00"],
    ["not a string", 42],
    ["not a string", null],
  ])("%s gives nothing", (_why, text) => {
    expect(scheduleOf(text)).toBeNull();
  });

  it("takes a zone written in the text, else the default", () => {
    expect(parseScheduleText("weekdays 9:30 check the build", ZONE)?.tz).toBe(ZONE);
    expect(parseScheduleText("weekdays 9:30 check the build in Europe/Berlin", ZONE)?.tz).toBe("Europe/Berlin");
    expect(parseScheduleText("daily 9:30 America/Argentina/Buenos_Aires report", ZONE)?.tz).toBe("America/Argentina/Buenos_Aires");
    // Words that only look like a zone are not taken for one.
    expect(parseScheduleText("daily 9:30 review and/or merge", ZONE)?.tz).toBe(ZONE);
  });

  it("keeps the whole trimmed text as the task and its first 60 units as the name", () => {
    const text = `  每天9点 ${"整理".repeat(40)}  `;
    const draft = parseScheduleText(text, ZONE)!;
    expect(draft.task).toBe(text.trim());
    expect(draft.name).toBe(text.trim().slice(0, 60));
    const emoji = `每天9点${"a".repeat(55)}😀😀`;
    expect(parseScheduleText(emoji, ZONE)!.name).toBe(`每天9点${"a".repeat(55)}`);
  });

  it("refuses texts longer than the limit", () => {
    const base = "每天9点 ";
    expect(scheduleOf(base + "x".repeat(MAX_SCHEDULE_TEXT - base.length))).toBe("0 9 * * *");
    expect(scheduleOf(base + "x".repeat(MAX_SCHEDULE_TEXT + 1 - base.length))).toBeNull();
  });

  it("falls back to the system's zone without a default", () => {
    expect(parseScheduleText("每天9点")?.tz).toBe(new Intl.DateTimeFormat().resolvedOptions().timeZone);
  });
});
