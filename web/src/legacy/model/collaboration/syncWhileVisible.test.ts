// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SYNC_INTERVAL_MS, syncWhileVisible } from "./syncWhileVisible";
import { scriptedCollaboration } from "./testing/scriptedCollaboration";

let visibility: DocumentVisibilityState = "visible";

beforeEach(() => {
  vi.useFakeTimers();
  visibility = "visible";
  vi.spyOn(document, "visibilityState", "get").mockImplementation(() => visibility);
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

const setVisibility = (state: DocumentVisibilityState) => {
  visibility = state;
  document.dispatchEvent(new Event("visibilitychange"));
};

describe("syncWhileVisible", () => {
  it("reads at once when ready, every five seconds while visible, never while hidden", async () => {
    const { open, model, callsOf } = scriptedCollaboration();
    const stop = syncWhileVisible(model);
    await open();
    await vi.advanceTimersByTimeAsync(0);
    expect(callsOf("sync")).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(SYNC_INTERVAL_MS * 2);
    expect(callsOf("sync")).toHaveLength(3);
    setVisibility("hidden");
    await vi.advanceTimersByTimeAsync(SYNC_INTERVAL_MS * 3);
    expect(callsOf("sync")).toHaveLength(3);
    setVisibility("visible");
    await vi.advanceTimersByTimeAsync(0);
    expect(callsOf("sync")).toHaveLength(4);
    stop();
    await vi.advanceTimersByTimeAsync(SYNC_INTERVAL_MS * 3);
    expect(callsOf("sync")).toHaveLength(4);
  });

  it("does not read before a Workspace is ready", async () => {
    const { model, callsOf } = scriptedCollaboration();
    const stop = syncWhileVisible(model);
    await model.loadDirectory();
    await vi.advanceTimersByTimeAsync(SYNC_INTERVAL_MS * 2);
    setVisibility("visible");
    expect(callsOf("sync")).toEqual([]);
    stop();
  });
});
