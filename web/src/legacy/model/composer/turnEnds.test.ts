import { describe, expect, it } from "vitest";
import { Store } from "../../../lib/store";
import { onTurnEnds } from "./turnEnds";

class Busy extends Store<{ busy: ReadonlySet<string> }> {
  get state() {
    return this.getSnapshot();
  }
  set(ids: string[]) {
    this.setSnapshot({ busy: new Set(ids) });
  }
}

describe("turn ends", () => {
  it.each([
    { name: "a turn that ends", steps: [["a"], []], ended: ["a"] },
    { name: "one of two turns ends", steps: [["a", "b"], ["b"]], ended: ["a"] },
    { name: "a turn that starts ends nothing", steps: [[], ["a"]], ended: [] },
    { name: "each end counts once", steps: [["a"], [], [], ["a"], []], ended: ["a", "a"] },
  ])("$name", ({ steps, ended }) => {
    const talk = new Busy({ busy: new Set() });
    const seen: string[] = [];
    const stop = onTurnEnds(talk, (id) => seen.push(id));
    for (const step of steps) talk.set(step);
    stop();
    talk.set(["z"]);
    talk.set([]);
    expect(seen).toEqual(ended);
  });
});
