import { describe, expect, it } from "vitest";
import { withUnchangedTasks } from "./sameTasks";
import { snapshot, task } from "./deskTestData";

describe("a board read again", () => {
  it("keeps the records of unchanged tasks and takes the changed and new ones", () => {
    const before = snapshot("a", [task({ id: "1" }), task({ id: "2" }), task({ id: "3", claimFence: 4 })]);
    const after = snapshot("a", [task({ id: "1" }), task({ id: "2", state: "claimed" }), task({ id: "3" }), task({ id: "4" })]);
    const kept = withUnchangedTasks(before, after);
    expect(kept.tasks.map((entry, index) => entry === before.tasks[index])).toEqual([true, false, false, false]);
    expect(kept.tasks).toEqual(after.tasks);
    expect(withUnchangedTasks(undefined, after)).toBe(after);
  });
});
