import { describe, expect, it } from "vitest";
import { ATTEMPT_2, points, timing } from "../../testing/runRecords";
import { sameAttempt, timingForReport, validMessageTiming } from "./messageTiming";

describe("validMessageTiming", () => {
  it("accepts a timing and answers a copy with the fields in order", () => {
    const raw = timing({ points: points({ T9: 2000 }) });
    const { points: rawPoints, ...rest } = raw;
    const shuffled = { points: rawPoints, ...Object.fromEntries(Object.entries(rest).reverse()) };
    const valid = validMessageTiming(shuffled);
    expect(valid).toEqual(raw);
    expect(Object.keys(valid!)).toEqual(Object.keys(raw));
    expect(valid).not.toBe(shuffled);
  });

  it("accepts a client sending time within the clock error, and T7 only with it", () => {
    expect(validMessageTiming(timing({ clientClockErrorMs: 20, points: points({ T0: 20, T7: 1400 }) }))).not.toBeNull();
    expect(validMessageTiming(timing({ clientClockErrorMs: 0, points: points({ T0: -86_400_000 }) }))).not.toBeNull();
  });

  it.each([
    ["T0 given while the clock error is null", timing({ points: points({ T0: -5 }) })],
    ["T1 that is not 0", timing({ points: points({ T1: 5 }) })],
    ["T0 missing although the clock error is known", timing({ clientClockErrorMs: 10 })],
    ["T7 without a clock error", timing({ points: points({ T7: 1400 }) })],
    ["T0 above the clock error", timing({ clientClockErrorMs: 10, points: points({ T0: 11 }) })],
    ["T0 before one day", timing({ clientClockErrorMs: 10, points: points({ T0: -86_400_001 }) })],
    ["a later point past one day", timing({ points: points({ T8: 86_400_001 }) })],
    ["a negative later point", timing({ points: points({ T4: -1 }) })],
    ["a fractional point", timing({ points: points({ T4: 1.5 }) })],
    ["a clock error above 1,000", timing({ clientClockErrorMs: 1001, points: points({ T0: 0 }) })],
    ["a missing point", timing({ points: { ...points(), T9: undefined } })],
    ["an extra point", timing({ points: { ...points(), T10: 1 } })],
    ["an extra field", timing({ note: "x" })],
    ["another origin", timing({ origin: "client_send" })],
    ["schema version 2", timing({ schemaVersion: 2 })],
    ["an upper-case run id", timing({ runId: "33333333-3333-4333-8333-33333333333A" })],
    ["a history start past 4,000", timing({ historyStart: 4001 })],
  ])("refuses %s", (_, record) => {
    expect(validMessageTiming(JSON.parse(JSON.stringify(record)))).toBeNull();
  });
});

describe("sameAttempt and timingForReport", () => {
  it("compare the seven identity fields only", () => {
    const a = validMessageTiming(timing())!;
    const b = validMessageTiming(timing({ points: points({ T9: 1600 }) }))!;
    const other = validMessageTiming(timing({ attemptId: ATTEMPT_2 }))!;
    const later = validMessageTiming(timing({ historyStart: 2 }))!;
    expect(sameAttempt(a, b)).toBe(true);
    expect(sameAttempt(a, other)).toBe(false);
    expect(sameAttempt(a, later)).toBe(false);
    expect(timingForReport(a, [other, b, a])).toBe(b);
    expect(timingForReport(a, [other])).toBeUndefined();
  });
});
