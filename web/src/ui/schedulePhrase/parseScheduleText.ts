// Reads a recurring instruction written in plain words ("每天下午3点整理日报",
// "weekdays 9:30 check the build") as a schedule draft, so a colleague can be
// given a scheduled task instead of a one-off message. Pure; no Workspace knowledge.

export interface ScheduleDraft {
  readonly name: string;
  // "<minute> <hour> * * <days>", five cron fields.
  readonly schedule: string;
  readonly task: string;
  readonly tz: string;
}

export const MAX_SCHEDULE_TEXT = 2000;
const NAME_LENGTH = 60;

// A time of day, "9:30", "3点", "3点15分" or "8点半", with the word that may
// lead it ("下午3点") so the afternoon is seen; never the tail of a longer number.
const TIME_OF_DAY = /(^|\s|在|的|早上|上午|下午|晚上)?(?<!\d)(\d{1,2})(?::(\d{2})(?!\d)|点(?:([0-5]\d|\d)分?|(半))?)/;
const LATER_IN_DAY = /下午|晚上/;
const WEEKLY = /每个?(?:周|星期)([一二三四五六日天1-7])/;
const WEEKDAY_DIGIT: Readonly<Record<string, number>> = { 一: 1, 二: 2, 三: 3, 四: 4, 五: 5, 六: 6, 日: 0, 天: 0 };
const ZONE_CANDIDATE = /\b[A-Za-z_]+\/[A-Za-z_]+(?:\/[A-Za-z_]+)?\b/g;

export function systemTimeZone(): string {
  try {
    return new Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
  } catch {
    return "UTC";
  }
}

function isKnownZone(name: string): boolean {
  try {
    new Intl.DateTimeFormat("en", { timeZone: name });
    return true;
  } catch {
    return false;
  }
}

function timeOfDay(text: string): { hour: number; minute: number } | null {
  const match = TIME_OF_DAY.exec(text);
  if (!match) return null;
  let hour = Number(match[2]);
  const minute = match[5] ? 30 : Number(match[3] ?? match[4] ?? 0);
  const stretch = text.slice(Math.max(0, match.index - 3), match.index + match[0].length);
  const later = LATER_IN_DAY.exec(stretch)?.[0];
  // 晚上12点 is midnight; 下午12点 stays noon.
  if (later === "晚上" && hour === 12) hour = 0;
  else if (later && hour < 12) hour += 12;
  if (hour > 23 || minute > 59) return null;
  return { hour, minute };
}

function days(text: string): string | null {
  if (text.includes("工作日") || /weekday/i.test(text)) return "1-5";
  const weekly = WEEKLY.exec(text)?.[1];
  if (weekly !== undefined) return String(WEEKDAY_DIGIT[weekly] ?? Number(weekly) % 7);
  if (/每天|每日|daily/i.test(text)) return "*";
  return null;
}

// A stretch that only looks like a zone ("and/or") is not one.
function zoneIn(text: string, fallback: string): string {
  for (const match of text.matchAll(ZONE_CANDIDATE)) {
    if (isKnownZone(match[0])) return match[0];
  }
  return fallback;
}

// Cuts to at most `length` code units without splitting a surrogate pair.
function cutUnits(text: string, length: number): string {
  if (text.length <= length) return text;
  const last = text.charCodeAt(length - 1);
  return text.slice(0, last >= 0xd800 && last <= 0xdbff ? length - 1 : length);
}

export function parseScheduleText(text: unknown, defaultZone: string = systemTimeZone()): ScheduleDraft | null {
  if (typeof text !== "string" || text.length > MAX_SCHEDULE_TEXT) return null;
  const trimmed = text.trim();
  const time = timeOfDay(trimmed);
  if (!time) return null;
  const repeat = days(trimmed);
  if (repeat === null) return null;
  return {
    name: cutUnits(trimmed, NAME_LENGTH),
    schedule: `${time.minute} ${time.hour} * * ${repeat}`,
    task: trimmed,
    tz: zoneIn(trimmed, defaultZone),
  };
}
