import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SNAPSHOT_INTERVAL_MS, SnapshotPoller } from "./SnapshotPoller";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function setup(answers: Array<unknown | Error>, failed = () => false) {
  const read = vi.fn(async () => {
    const next = answers.length > 1 ? answers.shift() : answers[0];
    if (next instanceof Error) throw next;
    return next;
  });
  const stored = vi.fn();
  const failedRead = vi.fn();
  const poller = new SnapshotPoller("rt-api", { read, failed, stored, failedRead });
  return { poller, read, stored, failedRead };
}

describe("terminal snapshot polling", () => {
  it("reads at once, then every second, and stops when asked", async () => {
    const { poller, read } = setup([{ sessionId: "rt-api", text: "$ ls" }]);
    poller.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(read).toHaveBeenCalledTimes(1);
    expect(poller.getSnapshot().text).toBe("$ ls");
    await vi.advanceTimersByTimeAsync(SNAPSHOT_INTERVAL_MS * 2);
    expect(read).toHaveBeenCalledTimes(3);
    poller.stop();
    await vi.advanceTimersByTimeAsync(SNAPSHOT_INTERVAL_MS * 3);
    expect(read).toHaveBeenCalledTimes(3);
  });

  it("reads once for a session in error", async () => {
    const { poller, read } = setup([{ sessionId: "rt-api", text: "" }], () => true);
    poller.start();
    await vi.advanceTimersByTimeAsync(SNAPSHOT_INTERVAL_MS * 3);
    expect(read).toHaveBeenCalledTimes(1);
  });

  it("ignores another session's snapshot and stops on a failure with its message", async () => {
    const { poller, stored, failedRead, read } = setup([{ sessionId: "other", text: "not mine" }, new Error("terminal snapshot unavailable")]);
    poller.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(poller.getSnapshot().text).toBeNull();
    expect(stored).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(SNAPSHOT_INTERVAL_MS);
    expect(poller.getSnapshot().error).toBe("terminal snapshot unavailable");
    expect(failedRead).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(SNAPSHOT_INTERVAL_MS * 3);
    expect(read).toHaveBeenCalledTimes(2);
  });
});
