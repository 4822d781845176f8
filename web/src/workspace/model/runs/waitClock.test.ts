import { describe, expect, it } from "vitest";
import type { Conversation } from "../../core/conversation";
import { ATTEMPT, ATTEMPT_2, RUN, SESSION, points, report, runningReport, timing } from "../../testing/runRecords";
import { validMessageTiming, type MessageTiming } from "./messageTiming";
import { validStageReport, type StageReport } from "./stageReport";
import { formatElapsed, MAX_WAIT_SCOPES, WaitClock } from "./waitClock";

function setup(start = 1000) {
  const page = { now: start };
  const clock = new WaitClock(() => page.now);
  return { page, clock };
}

const SCOPE = "scope-a";
const conversation = (change: Partial<Conversation> = {}): Conversation => ({
  sessionId: SESSION,
  runId: RUN,
  state: "running",
  history: [{ role: "user", content: "hi" }],
  ...change,
});
const reportOf = (change: Record<string, unknown> = {}) => validStageReport(runningReport(change)) as StageReport;
const timingOf = (change: Record<string, unknown> = {}) => validMessageTiming(timing(change)) as MessageTiming;

describe("WaitClock.now", () => {
  it("never runs backwards and ignores unusable readings", () => {
    const { page, clock } = setup(500);
    expect(clock.now()).toBe(500);
    for (const reading of [400, Number.NaN, -1, Number.POSITIVE_INFINITY]) {
      page.now = reading;
      expect(clock.now()).toBe(500);
    }
    page.now = 700;
    expect(clock.now()).toBe(700);
  });
});

describe("WaitClock entries", () => {
  it("begins, accepts, marks unknown and refuses only the matching request", () => {
    const { page, clock } = setup();
    clock.begin(SCOPE, "r1", []);
    expect(clock.get(SCOPE)).toMatchObject({ requestId: "r1", startedAtMs: 1000, lastEventAtMs: 1000, runId: null, accepted: false });

    page.now = 1500;
    clock.begin(SCOPE, "r1", []);
    expect(clock.get(SCOPE)?.startedAtMs).toBe(1000);

    clock.accept(SCOPE, "other", RUN);
    expect(clock.get(SCOPE)?.accepted).toBe(false);
    clock.unknown(SCOPE, "r1");
    expect(clock.get(SCOPE)?.unknown).toBe(true);
    clock.accept(SCOPE, "r1", RUN);
    expect(clock.get(SCOPE)).toMatchObject({ accepted: true, unknown: false, runId: RUN });
    clock.accept(SCOPE, "r1");
    expect(clock.get(SCOPE)?.runId).toBe(RUN);

    clock.refuse(SCOPE, "other");
    expect(clock.get(SCOPE)).not.toBeNull();
    clock.refuse(SCOPE, "r1");
    expect(clock.get(SCOPE)).toBeNull();
  });

  it("keeps at most 32 scopes, dropping the oldest", () => {
    const { clock } = setup();
    for (let i = 0; i <= MAX_WAIT_SCOPES; i += 1) clock.begin(`s${i}`, "r", []);
    expect(clock.get("s0")).toBeNull();
    expect(clock.get("s1")).not.toBeNull();
    // A new send moves its scope to the newest position.
    clock.begin("s1", "r2", []);
    clock.begin("s-new", "r", []);
    expect(clock.get("s1")).not.toBeNull();
    expect(clock.get("s2")).toBeNull();
  });

  it("takes run and attempt from a preview, only when they fit", () => {
    const { page, clock } = setup();
    clock.begin(SCOPE, "r1", []);
    page.now = 1200;
    clock.preview(SCOPE, "r1", { runId: RUN, attemptId: ATTEMPT, seq: 3 });
    expect(clock.get(SCOPE)).toMatchObject({ accepted: true, runId: RUN, attemptId: ATTEMPT, lastEventAtMs: 1200 });
    page.now = 1300;
    clock.preview(SCOPE, "r1", { runId: RUN, attemptId: ATTEMPT_2, seq: 4 });
    clock.preview(SCOPE, "r0", { runId: RUN, attemptId: ATTEMPT, seq: 5 });
    expect(clock.get(SCOPE)).toMatchObject({ attemptId: ATTEMPT, lastEventAtMs: 1200 });
  });
});

describe("WaitClock.observe", () => {
  function acceptedClock() {
    const setupResult = setup();
    setupResult.clock.begin(SCOPE, "r1", [ATTEMPT_2]);
    setupResult.clock.accept(SCOPE, "r1", RUN);
    return setupResult;
  }

  it("moves the last event time only when something visible changed", () => {
    const { page, clock } = acceptedClock();
    page.now = 2000;
    clock.observe(SCOPE, conversation(), [reportOf()], [], []);
    expect(clock.get(SCOPE)).toMatchObject({ attemptId: ATTEMPT, lastEventAtMs: 2000 });
    const entry = clock.get(SCOPE);
    page.now = 2500;
    clock.observe(SCOPE, conversation(), [reportOf()], [], []);
    expect(clock.get(SCOPE)).toBe(entry);
    clock.observe(SCOPE, conversation(), [reportOf()], [], ["approval-1"]);
    expect(clock.get(SCOPE)?.lastEventAtMs).toBe(2500);
  });

  it("ignores attempts that existed before the send and views of another run", () => {
    const { page, clock } = acceptedClock();
    page.now = 2000;
    clock.observe(SCOPE, conversation(), [reportOf({ attemptId: ATTEMPT_2 })], [], []);
    expect(clock.get(SCOPE)?.attemptId).toBeNull();
    clock.observe(SCOPE, conversation({ runId: ATTEMPT }), [reportOf()], [], []);
    expect(clock.get(SCOPE)?.attemptId).toBeNull();
  });

  it("measures from the client's sending time when known, else from the send", () => {
    const { page, clock } = acceptedClock();
    page.now = 3000;
    const measured = timingOf({ clientClockErrorMs: 5, points: points({ T0: -25, T4: 40, T8: 1500 }) });
    clock.observe(SCOPE, conversation(), [], [measured], []);
    expect(clock.get(SCOPE)).toMatchObject({ dispatchElapsedMs: 65, repliedElapsedMs: 1525, completedElapsedMs: null });

    // Set once: a later timing does not move them.
    page.now = 4000;
    clock.observe(SCOPE, conversation(), [], [timingOf({ clientClockErrorMs: 5, points: points({ T0: -25, T4: 90, T8: 1600 }) })], []);
    expect(clock.get(SCOPE)).toMatchObject({ dispatchElapsedMs: 65, repliedElapsedMs: 1525 });

    const { page: page2, clock: clock2 } = acceptedClock();
    page2.now = 3000;
    clock2.observe(SCOPE, conversation(), [], [timingOf()], []);
    expect(clock2.get(SCOPE)).toMatchObject({ dispatchElapsedMs: 2000, repliedElapsedMs: 2000 });
  });

  it("freezes the entry once the completion is seen", () => {
    const { page, clock } = acceptedClock();
    page.now = 5000;
    const done = validStageReport(report()) as StageReport;
    clock.observe(SCOPE, conversation(), [done], [timingOf({ points: points({ T9: 2000 }) })], []);
    const frozen = clock.get(SCOPE);
    expect(frozen?.completedElapsedMs).toBe(4000);
    page.now = 9000;
    clock.observe(SCOPE, conversation({ state: "idle" }), [done], [], ["a"]);
    clock.preview(SCOPE, "r1", { runId: RUN, attemptId: ATTEMPT, seq: 9 });
    expect(clock.get(SCOPE)).toBe(frozen);
  });

  it("does nothing for an entry without a run", () => {
    const { clock } = setup();
    clock.begin(SCOPE, "r1", []);
    const entry = clock.get(SCOPE);
    clock.observe(SCOPE, conversation(), [reportOf()], [], []);
    expect(clock.get(SCOPE)).toBe(entry);
  });
});

describe("formatElapsed", () => {
  it.each([
    [61_500, false, "1m 01s"],
    [4_250, true, "4.3s"],
    [4_250, false, "4s"],
    [42_000, false, "42s"],
    [187_000, true, "3m 07s"],
    [59_999, false, "59s"],
    // Rounded first, then the form chosen: never "60.0s" nor "59s".
    [59_900, true, "59.9s"],
    [59_949, true, "59.9s"],
    [59_950, true, "1m 00s"],
    [59_999, true, "1m 00s"],
    [60_000, true, "1m 00s"],
    [125_000, true, "2m 05s"],
    [999, true, "1.0s"],
    [-300, true, "0.0s"],
    [Number.NaN, false, "0s"],
  ])("formats %d ms (fine %s) as %s", (ms, fine, text) => {
    expect(formatElapsed(ms, fine)).toBe(text);
  });
});
