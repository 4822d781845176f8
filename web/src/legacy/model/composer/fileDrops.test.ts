import { describe, expect, it } from "vitest";
import { listenForDrops, type WindowFileDrop } from "./fileDrops";

function subscription() {
  let settle: (stop: () => Promise<void>) => void = () => {};
  let emit: (drop: WindowFileDrop) => void = () => {};
  const stops: string[] = [];
  const subscribe = (handler: (drop: WindowFileDrop) => void) =>
    new Promise<() => Promise<void>>((resolve) => {
      emit = handler;
      settle = resolve;
    });
  const settleNow = async () => {
    settle(async () => void stops.push("stopped"));
    await Promise.resolve();
    await Promise.resolve();
  };
  return { subscribe, settleNow, emit: (drop: WindowFileDrop) => emit(drop), stops };
}

describe("window file drops", () => {
  it("removes a listener whose screen left before the subscription settled", async () => {
    const events = subscription();
    const seen: WindowFileDrop[] = [];
    const stop = listenForDrops(events.subscribe, (drop) => seen.push(drop));
    stop();
    await events.settleNow();
    events.emit({ kind: "drop", paths: ["/x/a"] });
    expect([events.stops, seen]).toEqual([["stopped"], []]);
  });

  it("hears drops until stopped", async () => {
    const events = subscription();
    const seen: string[] = [];
    const stop = listenForDrops(events.subscribe, (drop) => seen.push(drop.kind));
    await events.settleNow();
    events.emit({ kind: "enter", paths: ["/x/a"] });
    stop();
    events.emit({ kind: "drop", paths: ["/x/a"] });
    expect([seen, events.stops]).toEqual([["enter"], ["stopped"]]);
  });
});
