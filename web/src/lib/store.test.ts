import { describe, expect, it } from "vitest";
import { Store } from "./store";

class Counter extends Store<{ readonly count: number }> {
  came = 0;
  left = 0;
  constructor() {
    super({ count: 0 });
  }
  add(): void {
    this.setSnapshot({ count: this.getSnapshot().count + 1 });
  }
  same(): void {
    this.setSnapshot(this.getSnapshot());
  }
  protected override firstListenerCame(): void {
    this.came += 1;
  }
  protected override lastListenerLeft(): void {
    this.left += 1;
  }
}

describe("Store", () => {
  it("tells listeners of a new snapshot, not of the same one, and stops after unsubscribe", () => {
    const store = new Counter();
    const seen: number[] = [];
    const stop = store.subscribe(() => seen.push(store.getSnapshot().count));
    store.add();
    store.same();
    stop();
    store.add();
    expect(seen).toEqual([1]);
    expect(store.getSnapshot().count).toBe(2);
    expect([store.came, store.left]).toEqual([1, 1]);
  });

  it("hears the first listener come and the last leave, not those between", () => {
    const store = new Counter();
    const stops = [store.subscribe(() => {}), store.subscribe(() => {})];
    expect([store.came, store.left]).toEqual([1, 0]);
    stops.forEach((stop) => stop());
    store.subscribe(() => {});
    expect([store.came, store.left]).toEqual([2, 1]);
  });

  it("still tells a listener another listener removed during the same change", () => {
    const store = new Counter();
    const calls: string[] = [];
    let stopSecond = () => {};
    store.subscribe(() => {
      calls.push("first");
      stopSecond();
    });
    stopSecond = store.subscribe(() => calls.push("second"));
    store.add();
    store.add();
    expect(calls).toEqual(["first", "second", "first"]);
  });
});
