import { afterEach, describe, expect, it, vi } from "vitest";
import { EVENT_CURSOR_KEY } from "./eventCursor";
import type { Handshake } from "./testing/scriptedEngine";
import { ScriptedEngine, settle, STREAM, TOKEN } from "./testing/scriptedEngine";

afterEach(() => {
  vi.useRealTimers();
});

const ORDERED = ["events.replay", "events.ack", "events.snapshot"];

function stream(currentSequence: number, streamId = STREAM) {
  return { streamId, currentSequence, earliestSequence: 1 };
}

async function engineAt(currentSequence: number, saved: number | null, shape: Handshake = {}): Promise<ScriptedEngine> {
  const engine = new ScriptedEngine();
  if (saved !== null) engine.saveCursor(saved);
  await engine.connectAndInitialize({ methods: ORDERED, eventStream: stream(currentSequence), ...shape });
  return engine;
}

function cursorWrites(engine: ScriptedEngine): unknown[] {
  return engine.storage.writes
    .filter((write) => write.key === EVENT_CURSOR_KEY && write.value !== null)
    .map((write) => (JSON.parse(write.value as string) as { sequence: number }).sequence);
}

describe("acceptance and draining", () => {
  it("delivers 5, 7, 6 after cursor 4 as 5, 6, 7 and saves the cursor after each", async () => {
    const engine = await engineAt(4, 4);
    engine.storage.writes.length = 0;
    engine.event(5);
    engine.event(7);
    engine.event(6);
    expect(engine.sequences()).toEqual([5, 6, 7]);
    expect(cursorWrites(engine)).toEqual([5, 6, 7]);
  });

  it("delivers a repeated sequence once and drops old, foreign and cursor-less-stream events correctly", async () => {
    const engine = await engineAt(4, 4);
    engine.event(5);
    engine.event(5);
    engine.event(3);
    engine.event(6, "stream-b");
    engine.notify("event.text", { delta: "plain" });
    engine.notify("event.text", { deliveryCursor: { streamId: "", sequence: 6 } });
    engine.event(6);
    expect(engine.delivered.map((event) => event.deliveryCursor ?? event.delta)).toEqual([
      { streamId: STREAM, sequence: 5 },
      "plain",
      { streamId: "", sequence: 6 },
      { streamId: STREAM, sequence: 6 },
    ]);
  });

  it.each([
    ["the announced stream", STREAM, [1, 2]],
    ["another stream", "stream-b", []],
  ])("keeps events that arrive before the handshake reply only for %s", async (_name, streamId, expected) => {
    const engine = new ScriptedEngine();
    engine.handshake({ methods: ORDERED, eventStream: stream(0) });
    const reply = engine.methods.initialize!;
    engine.methods.initialize = (params, scripted) => {
      scripted.event(2, streamId);
      scripted.notify("event.session_changed");
      scripted.event(1, streamId);
      return reply(params, scripted);
    };
    await engine.connect();
    await engine.client.initialize(TOKEN);
    // The event without a cursor went out at once, ahead of the buffered ones.
    expect(engine.delivered[0]?.method).toBe("event.session_changed");
    expect(engine.sequences().slice(1)).toEqual(expected);
  });
});

type Page = { events: number[]; page: Record<string, unknown> } | "fail";

function replaying(engine: ScriptedEngine, pages: (after: number, count: number) => Page): void {
  let count = 0;
  engine.methods["events.replay"] = (params, scripted) => {
    count += 1;
    const step = pages(params.after as number, count);
    if (step === "fail") return { error: { code: -32000, message: "replay failed" } };
    for (const sequence of step.events) scripted.event(sequence);
    return { result: { replayed: step.events.length, ...step.page } };
  };
}

const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

describe("recovery at the handshake", () => {
  it.each([
    {
      name: "a resumable cursor replays what it missed",
      current: 5,
      saved: 2 as number | null,
      pages: (): Page => ({ events: [3, 4, 5], page: { currentSequence: 5, hasMore: false, throughSequence: 5 } }),
      summary: { replayed: 3, throughSequence: 5, snapshotRequired: false },
      delivered: [3, 4, 5],
    },
    {
      name: "pages with progress follow each other",
      current: 6,
      saved: 0,
      pages: (after: number): Page =>
        after === 0
          ? { events: [1, 2, 3], page: { currentSequence: 6, hasMore: true, throughSequence: 3 } }
          : { events: [4, 5, 6], page: { currentSequence: 6, hasMore: false, throughSequence: 6 } },
      summary: { replayed: 6, throughSequence: 6, snapshotRequired: false },
      delivered: range(1, 6),
    },
    {
      name: "a page without progress asks for a snapshot",
      current: 9,
      saved: 2,
      pages: (): Page => ({ events: [], page: { currentSequence: 9, hasMore: true, throughSequence: 2 } }),
      summary: { replayed: 0, throughSequence: 9, snapshotRequired: true },
      delivered: [],
    },
    {
      name: "a page that needs a snapshot passes its reason on",
      current: 9,
      saved: 2,
      pages: (): Page => ({ events: [], page: { currentSequence: 11, hasMore: false, throughSequence: 2, snapshotRequired: true, resetReason: "retention_expired" } }),
      summary: { replayed: 0, throughSequence: 11, snapshotRequired: true, resetReason: "retention_expired" },
      delivered: [],
    },
    {
      name: "a failing page leaves the cursor at the latest sequence seen",
      current: 8,
      saved: 2,
      pages: (after: number): Page =>
        after === 2 ? { events: [3, 4], page: { currentSequence: 10, hasMore: true, throughSequence: 4 } } : "fail",
      summary: { replayed: 2, throughSequence: 10, snapshotRequired: true },
      delivered: [],
    },
    {
      name: "the same stream ahead of the engine is reset",
      current: 5,
      saved: 9,
      pages: (): Page => "fail",
      summary: { replayed: 0, throughSequence: 5, snapshotRequired: true, resetReason: "cursor_ahead" },
      delivered: [],
    },
    {
      name: "no saved cursor starts at the engine's position",
      current: 5,
      saved: null,
      pages: (): Page => "fail",
      summary: { replayed: 0, throughSequence: 5, snapshotRequired: false },
      delivered: [],
    },
  ])("$name", async ({ current, saved, pages, summary, delivered }) => {
    const engine = new ScriptedEngine();
    if (saved !== null) engine.saveCursor(saved);
    replaying(engine, pages);
    const result = await engine.connectAndInitialize({ methods: ORDERED, eventStream: stream(current) });
    expect(result.eventRecovery).toEqual({ streamId: STREAM, ...summary });
    expect(engine.sequences()).toEqual(delivered);
    expect(engine.savedCursor()).toEqual({ streamId: STREAM, sequence: summary.throughSequence });
    if (saved !== null && saved < current) {
      expect(engine.frames("events.replay")[0]?.params).toEqual({ streamId: STREAM, after: saved, limit: 1000 });
    } else {
      expect(engine.frames("events.replay")).toEqual([]);
    }
  });

  it("reports a changed stream", async () => {
    const engine = new ScriptedEngine();
    engine.saveCursor(3, "stream-old");
    const result = await engine.connectAndInitialize({ methods: ORDERED, eventStream: stream(5) });
    expect(result.eventRecovery).toEqual({
      streamId: STREAM,
      replayed: 0,
      throughSequence: 5,
      snapshotRequired: true,
      resetReason: "stream_changed",
    });
  });

  it("stops after 100 pages", async () => {
    const engine = new ScriptedEngine();
    engine.saveCursor(0);
    replaying(engine, (after) => ({ events: [after + 1], page: { currentSequence: 500, hasMore: true, throughSequence: after + 1 } }));
    const result = await engine.connectAndInitialize({ methods: ORDERED, eventStream: stream(500) });
    expect(engine.frames("events.replay")).toHaveLength(100);
    expect(result.eventRecovery).toMatchObject({ replayed: 100, throughSequence: 500, snapshotRequired: true });
    expect(engine.sequences()).toEqual([]);
  });

  it("asks for a snapshot when the engine cannot replay", async () => {
    const engine = new ScriptedEngine();
    engine.saveCursor(2);
    const result = await engine.connectAndInitialize({ methods: ["events.snapshot"], eventStream: stream(5) });
    expect(result.eventRecovery).toEqual({ streamId: STREAM, replayed: 0, throughSequence: 5, snapshotRequired: true });
    expect(engine.frames("events.replay")).toEqual([]);
  });

  it("keeps the saved cursor when the connection closes during replay", async () => {
    const engine = new ScriptedEngine();
    engine.saveCursor(2);
    engine.methods["events.replay"] = (_params, scripted) => {
      scripted.socket.finishClose();
      return null;
    };
    const result = engine.connectAndInitialize({ methods: ORDERED, eventStream: stream(50) });
    await expect(result).rejects.toThrow("connection closed");
    expect(engine.savedCursor()).toEqual({ streamId: STREAM, sequence: 2 });
  });
});

describe("snapshots", () => {
  const snapshotReply = (throughSequence: number, streamId = STREAM) => ({
    streamId,
    throughSequence,
    taskStates: [],
    approvals: [],
  });

  it("applies a matching snapshot, moves the cursor past it and delivers what follows", async () => {
    const engine = await engineAt(4, 4);
    engine.event(6);
    engine.event(7);
    engine.methods["events.snapshot"] = (_params, scripted) => {
      scripted.event(8);
      return { result: snapshotReply(6) };
    };
    const applied: unknown[] = [];
    const ids = Array.from({ length: 120 }, (_, i) => `s-${i}`);
    const reply = await engine.client.synchronizeEventSnapshot(ids, (snapshot) => {
      applied.push(snapshot.throughSequence);
      expect(engine.sequences()).toEqual([]);
    });
    expect(reply).toEqual(snapshotReply(6));
    expect(applied).toEqual([6]);
    expect(engine.frames("events.snapshot")[0]?.params).toEqual({ sessionIds: ids.slice(0, 100) });
    expect(engine.sequences()).toEqual([7, 8]);
    expect(engine.savedCursor()).toEqual({ streamId: STREAM, sequence: 8 });
  });

  it.each([
    ["a sequence below the cursor", snapshotReply(3)],
    ["another stream", snapshotReply(9, "stream-b")],
    ["no sequence", { streamId: STREAM }],
  ])("refuses a snapshot with %s and delivers what it held back", async (_name, answer) => {
    const engine = await engineAt(4, 4);
    engine.methods["events.snapshot"] = (_params, scripted) => {
      scripted.event(5);
      expect(scripted.sequences()).toEqual([]);
      return { result: answer };
    };
    const apply = vi.fn();
    await expect(engine.client.synchronizeEventSnapshot(["s-1"], apply)).rejects.toThrow(
      "event snapshot does not match the active ordered stream",
    );
    expect(apply).not.toHaveBeenCalled();
    expect(engine.sequences()).toEqual([5]);
  });

  it("restores the earlier hold when a nested snapshot fails", async () => {
    const engine = await engineAt(4, 4);
    let answerFirst: (() => void) | null = null;
    engine.methods["events.snapshot"] = (params) => {
      if (params.sessionIds && (params.sessionIds as string[])[0] === "slow") {
        return new Promise((resolve) => (answerFirst = () => resolve({ result: snapshotReply(4) })));
      }
      return { result: snapshotReply(1) };
    };
    const first = engine.client.synchronizeEventSnapshot(["slow"], () => {});
    await settle();
    await expect(engine.client.synchronizeEventSnapshot(["fast"], () => {})).rejects.toThrow();
    engine.event(5);
    expect(engine.sequences()).toEqual([]);
    answerFirst!();
    await first;
    expect(engine.sequences()).toEqual([5]);
  });

  it("answers null without a request when the engine has no snapshots", async () => {
    const engine = await engineAt(4, 4, { methods: ["events.ack"] });
    await expect(engine.client.synchronizeEventSnapshot(["s-1"], () => {})).resolves.toBeNull();
    expect(engine.frames("events.snapshot")).toEqual([]);
  });
});

describe("acknowledgements", () => {
  function acking(engine: ScriptedEngine, answer: "now" | "later" | "fail") {
    const waiting: Array<() => void> = [];
    engine.methods["events.ack"] = (params) => {
      const reply = { result: { streamId: params.streamId, acknowledged: params.sequence } };
      if (answer === "fail") return { error: { code: -32000, message: "no" } };
      if (answer === "now") return reply;
      return new Promise((resolve) => waiting.push(() => resolve(reply)));
    };
    return waiting;
  }

  const acked = (engine: ScriptedEngine) => engine.frames("events.ack").map((frame) => frame.params.sequence);

  it("acknowledges at once after 64 events", async () => {
    const engine = await engineAt(0, null);
    acking(engine, "now");
    for (const sequence of range(1, 63)) engine.event(sequence);
    expect(acked(engine)).toEqual([]);
    engine.event(64);
    expect(engine.frames("events.ack").map((frame) => frame.params)).toEqual([{ streamId: STREAM, sequence: 64 }]);
  });

  it("acknowledges fewer events once, 250 ms after the first of them", async () => {
    vi.useFakeTimers();
    const engine = await engineAt(0, null);
    acking(engine, "now");
    engine.event(1);
    await vi.advanceTimersByTimeAsync(200);
    engine.event(2);
    engine.event(3);
    await vi.advanceTimersByTimeAsync(49);
    expect(acked(engine)).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(acked(engine)).toEqual([3]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(acked(engine)).toEqual([3]);
  });

  it("keeps one acknowledgement in flight and sends the next when it is answered", async () => {
    const engine = await engineAt(0, null);
    const waiting = acking(engine, "later");
    for (const sequence of range(1, 64)) engine.event(sequence);
    await settle();
    for (const sequence of range(65, 140)) engine.event(sequence);
    await settle();
    expect(acked(engine)).toEqual([64]);
    waiting.shift()!();
    await settle();
    expect(acked(engine)).toEqual([64, 140]);
  });

  it("waits for the acknowledgement in flight before a flush, and answers null when nothing is new", async () => {
    const engine = await engineAt(0, null);
    const waiting = acking(engine, "later");
    for (const sequence of range(1, 64)) engine.event(sequence);
    engine.event(65);
    const flushed = engine.client.flushEventAcks();
    await settle();
    expect(acked(engine)).toEqual([64]);
    waiting.shift()!();
    await settle();
    expect(acked(engine)).toEqual([64, 65]);
    waiting.shift()!();
    await expect(flushed).resolves.toEqual({ streamId: STREAM, acknowledged: 65 });
    await expect(engine.client.flushEventAcks()).resolves.toBeNull();
  });

  it("retries a refused acknowledgement only on the timer", async () => {
    vi.useFakeTimers();
    const engine = await engineAt(0, null);
    acking(engine, "fail");
    for (const sequence of range(1, 64)) engine.event(sequence);
    await vi.advanceTimersByTimeAsync(0);
    expect(acked(engine)).toEqual([64]);
    await vi.advanceTimersByTimeAsync(249);
    expect(acked(engine)).toEqual([64]);
    await vi.advanceTimersByTimeAsync(1);
    expect(acked(engine)).toEqual([64, 64]);
  });

  it("counts the events a snapshot skipped", async () => {
    const engine = await engineAt(0, null);
    acking(engine, "now");
    engine.methods["events.snapshot"] = () => ({ result: { streamId: STREAM, throughSequence: 70 } });
    await engine.client.synchronizeEventSnapshot([], () => {});
    expect(acked(engine)).toEqual([70]);
  });

  it("sends none to an engine without events.ack", async () => {
    vi.useFakeTimers();
    const engine = await engineAt(0, null, { methods: ["events.replay"] });
    for (const sequence of range(1, 70)) engine.event(sequence);
    await vi.advanceTimersByTimeAsync(1000);
    expect(engine.frames("events.ack")).toEqual([]);
    await expect(engine.client.flushEventAcks()).resolves.toBeNull();
  });
});

describe("a connection without ordering", () => {
  it.each([
    ["a malformed stream record", { ...stream(5), earliestSequence: 0 }],
    ["no stream record", null],
  ])("delivers events with a cursor at once after %s", async (_name, eventStream) => {
    const engine = new ScriptedEngine();
    engine.saveCursor(2);
    engine.handshake({ methods: ORDERED, eventStream });
    const reply = engine.methods.initialize!;
    engine.methods.initialize = (params, scripted) => {
      scripted.event(3);
      scripted.event(1);
      return reply(params, scripted);
    };
    await engine.connect();
    const result = await engine.client.initialize(TOKEN);
    expect(result.eventRecovery).toBeUndefined();
    engine.event(9);
    engine.event(9);
    engine.event(5);
    expect(engine.sequences()).toEqual([1, 3, 9, 9, 5]);
    expect(engine.savedCursor()).toEqual({ streamId: STREAM, sequence: 2 });
  });
});

describe("gaps while connected", () => {
  it("asks for a replay after 2 s and delivers each event once, in order", async () => {
    vi.useFakeTimers();
    const engine = await engineAt(0, null);
    replaying(engine, () => ({ events: [1, 2, 3], page: { currentSequence: 3, hasMore: false, throughSequence: 3 } }));
    engine.event(2);
    engine.event(3);
    await vi.advanceTimersByTimeAsync(1999);
    expect(engine.frames("events.replay")).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(engine.frames("events.replay").map((frame) => frame.params)).toEqual([{ streamId: STREAM, after: 0, limit: 1000 }]);
    expect(engine.sequences()).toEqual([1, 2, 3]);
  });

  it("asks at once when more than 1,000 events wait", async () => {
    const engine = await engineAt(0, null);
    replaying(engine, () => ({ events: [1], page: { currentSequence: 1002, hasMore: false, throughSequence: 1 } }));
    for (const sequence of range(2, 1001)) engine.event(sequence);
    expect(engine.frames("events.replay")).toEqual([]);
    engine.event(1002);
    await settle();
    expect(engine.frames("events.replay")).toHaveLength(1);
    expect(engine.sequences()).toEqual(range(1, 1002));
  });

  it("reports a required snapshot when replay cannot close the gap, and the owner's snapshot resumes delivery", async () => {
    vi.useFakeTimers();
    const engine = await engineAt(0, null);
    replaying(engine, () => ({
      events: [],
      page: { currentSequence: 4, hasMore: false, throughSequence: 0, snapshotRequired: true, resetReason: "retention_expired" },
    }));
    engine.methods["events.snapshot"] = () => ({ result: { streamId: STREAM, throughSequence: 2 } });
    const reports: unknown[] = [];
    engine.client.onSnapshotRequired = (report) => reports.push(report);
    engine.event(3);
    engine.event(4);
    await vi.advanceTimersByTimeAsync(2000);
    expect(reports).toEqual([{ streamId: STREAM, resetReason: "retention_expired" }]);
    expect(engine.sequences()).toEqual([]);
    await engine.client.synchronizeEventSnapshot([], () => {});
    expect(engine.sequences()).toEqual([3, 4]);
  });

  it("reports a required snapshot at once to an owner of an engine without replay", async () => {
    vi.useFakeTimers();
    const engine = await engineAt(0, null, { methods: ["events.snapshot"] });
    const reports: unknown[] = [];
    engine.client.onSnapshotRequired = (report) => reports.push(report);
    engine.event(2);
    await vi.advanceTimersByTimeAsync(2000);
    expect(reports).toEqual([{ streamId: STREAM }]);
    expect(engine.client.connected).toBe(true);
  });

  it("gives up the connection when the engine serves neither replay nor snapshots", async () => {
    vi.useFakeTimers();
    const engine = await engineAt(0, null, { methods: ["events.ack"] });
    const closed = vi.fn();
    engine.client.onClose = closed;
    engine.event(2);
    await vi.advanceTimersByTimeAsync(2000);
    expect(closed).toHaveBeenCalledOnce();
    expect(engine.sequences()).toEqual([]);
    expect(engine.logged).toHaveLength(1);
  });

  it("asks again only on the timer when a full buffer's gap stays open", async () => {
    vi.useFakeTimers();
    const engine = await engineAt(0, null);
    replaying(engine, () => ({ events: [], page: { currentSequence: 1002, hasMore: false, throughSequence: 0 } }));
    engine.client.onSnapshotRequired = () => {};
    for (const sequence of range(2, 1010)) engine.event(sequence);
    await vi.advanceTimersByTimeAsync(0);
    expect(engine.frames("events.replay")).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1999);
    expect(engine.frames("events.replay")).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(engine.frames("events.replay")).toHaveLength(2);
  });

  it("waits the full 2 s for each new missing sequence", async () => {
    vi.useFakeTimers();
    const engine = await engineAt(0, null);
    engine.event(2);
    engine.event(4);
    await vi.advanceTimersByTimeAsync(1500);
    engine.event(1);
    expect(engine.sequences()).toEqual([1, 2]);
    await vi.advanceTimersByTimeAsync(1999);
    expect(engine.frames("events.replay")).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(engine.frames("events.replay").map((frame) => frame.params.after)).toEqual([2]);
  });

  it("forgets a gap that closes by itself", async () => {
    vi.useFakeTimers();
    const engine = await engineAt(0, null);
    engine.event(2);
    await vi.advanceTimersByTimeAsync(1500);
    engine.event(1);
    await vi.advanceTimersByTimeAsync(5000);
    expect(engine.frames("events.replay")).toEqual([]);
    expect(engine.sequences()).toEqual([1, 2]);
  });
});
