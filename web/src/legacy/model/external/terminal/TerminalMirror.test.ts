import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EngineEvent } from "../../../engine/events";
import { GAP_MESSAGE, INVALID_FRAME_MESSAGE, TerminalMirror, type TerminalEmulator } from "./TerminalMirror";

const SESSION = "rt-api";
const encode = (text: string) => btoa(text);

function setup(options: { refuseControl?: boolean; rows?: number } = {}) {
  let listener: ((event: EngineEvent) => void) | null = null;
  const written: string[] = [];
  const emulator: TerminalEmulator & { resets: number } = {
    resets: 0,
    cols: 100,
    rows: options.rows ?? 30,
    write: (bytes) => written.push(new TextDecoder().decode(bytes)),
    reset() {
      this.resets += 1;
    },
    fit: () => {},
    focus: () => {},
  };
  const log: string[] = [];
  const callbacks = {
    onAttach: vi.fn(async (mode: string, takeover: boolean) => {
      if (mode === "control" && !takeover && options.refuseControl) throw new Error("another window controls this terminal");
      return { streamId: "s1", mode };
    }),
    onInput: vi.fn(async (_stream: string, text: string) => void log.push(`input:${text}`)),
    onResize: vi.fn(async () => {}),
    onScroll: vi.fn(async (_stream: string, direction: string, lines: number) => void log.push(`scroll:${direction}:${lines}`)),
    onHandoffReady: vi.fn(async (_stream: string, handoffId: string) => void log.push(`handoff:${handoffId}`)),
    onRelease: vi.fn(async () => {}),
    subscribe: (next: (event: EngineEvent) => void) => ((listener = next), () => (listener = null)),
  };
  const mirror = new TerminalMirror(SESSION, callbacks, emulator);
  const emit = (method: string, params: Record<string, unknown> = {}) =>
    listener?.({ method: `external.event.terminal.${method}`, sessionId: SESSION, streamId: "s1", ...params });
  const frame = (seq: number, text: string, full = false) => emit("frame", { seq, full, encoding: "ansi-base64", bytes: encode(text) });
  return { mirror, callbacks, emulator, written, log, emit, frame };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("the terminal mirror", () => {
  it("sends three keys typed within 12 ms together, and a 40,000-unit paste at once", async () => {
    const { mirror, callbacks } = setup();
    await mirror.start();
    for (const key of ["l", "s", "\r"]) {
      mirror.type(key);
      await vi.advanceTimersByTimeAsync(3);
    }
    await vi.advanceTimersByTimeAsync(12);
    expect(callbacks.onInput.mock.calls).toEqual([["s1", "ls\r"]]);
    mirror.type("x".repeat(40_000));
    await vi.advanceTimersByTimeAsync(0);
    expect(callbacks.onInput).toHaveBeenCalledTimes(2);
    expect(callbacks.onInput.mock.calls[1]![1]).toHaveLength(40_000);
  });

  it("writes numbered frames, resets on a full one, and ends on a gap with a forced release", async () => {
    const { mirror, callbacks, emulator, written, frame } = setup();
    await mirror.start();
    frame(1, "a", true);
    frame(2, "b");
    frame(5, "c", true);
    expect(written).toEqual(["a", "b", "c"]);
    expect(emulator.resets).toBe(3);
    frame(7, "lost");
    await vi.advanceTimersByTimeAsync(0);
    expect(mirror.getSnapshot()).toEqual({ state: "error", message: GAP_MESSAGE });
    expect(callbacks.onRelease).toHaveBeenCalledWith("s1", true);
    expect(written).toHaveLength(3);
  });

  it("refuses an undecodable frame", async () => {
    const { mirror, emit } = setup();
    await mirror.start();
    emit("frame", { seq: 1, full: true, encoding: "ansi-base64", bytes: "%%not base64%%" });
    expect(mirror.getSnapshot()).toEqual({ state: "error", message: INVALID_FRAME_MESSAGE });
  });

  it.each([
    ["control_transferred", "external", ""],
    ["released", "closed", ""],
    ["runtime_closed", "error", ""],
    ["provider_exited_early", "error", "provider exited early"],
  ])("closing with %s shows %s", async (reason, state, message) => {
    const { mirror, emit } = setup();
    await mirror.start();
    emit("closed", { reason });
    expect(mirror.getSnapshot()).toEqual({ state, message });
    expect(mirror.acceptsInput).toBe(false);
  });

  it("sends pending input before confirming a handoff", async () => {
    const { mirror, log, emit } = setup();
    await mirror.start();
    mirror.type("echo hi");
    emit("handoff_requested", { handoffId: "h1" });
    await vi.advanceTimersByTimeAsync(0);
    expect(log).toEqual(["input:echo hi", "handoff:h1"]);
    expect(mirror.getSnapshot().state).toBe("handoff");
  });

  it("falls back to observing when control is refused, and then typing sends nothing", async () => {
    const { mirror, callbacks } = setup({ refuseControl: true });
    await mirror.start();
    expect(callbacks.onAttach.mock.calls.map(([mode, takeover]) => [mode, takeover])).toEqual([["control", false], ["observe", false]]);
    expect(mirror.getSnapshot().state).toBe("observe");
    mirror.type("x");
    await vi.advanceTimersByTimeAsync(20);
    expect(callbacks.onInput).not.toHaveBeenCalled();
  });

  it.each([
    [30, 28],
    [2, 1],
    [5000, 1000],
  ])("scrolls a page of %i rows by %i lines after pending input", async (rows, lines) => {
    const { mirror, log } = setup({ rows });
    await mirror.start();
    mirror.type("q");
    mirror.scroll("up");
    await vi.advanceTimersByTimeAsync(0);
    expect(log).toEqual(["input:q", `scroll:up:${lines}`]);
  });

  it("tells the engine the size once, 80 ms after the last change", async () => {
    const { mirror, callbacks } = setup();
    await mirror.start();
    mirror.resized();
    await vi.advanceTimersByTimeAsync(50);
    mirror.resized();
    await vi.advanceTimersByTimeAsync(79);
    expect(callbacks.onResize).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(callbacks.onResize.mock.calls).toEqual([["s1", 100, 30]]);
  });
});
