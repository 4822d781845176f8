import { describe, expect, it } from "vitest";
import { OVERSCAN, RowHeights, rowsInView } from "./rowHeights";

describe("row heights", () => {
  it("estimates unmeasured rows from the measured ones and lays the rows out in order", () => {
    const heights = new RowHeights();
    expect(heights.offsets(["a", "b"])).toEqual([0, 120, 240]);
    heights.set("a", 100);
    heights.set("b", 300);
    expect(heights.set("b", 300.4)).toBe(false);
    expect(heights.offsets(["a", "x", "b"])).toEqual([0, 100, 300, 600]);
    heights.clear();
    expect(heights.offsets(["a"])).toEqual([0, 120]);
  });

  // Ten rows of 100 pixels.
  const tops = Array.from({ length: 11 }, (_, i) => i * 100);
  it.each([
    ["the top", 0, 100, { start: 0, end: Math.min(10, 1 + OVERSCAN / 100) }],
    ["the bottom", 900, 1000, { start: Math.max(0, 9 - OVERSCAN / 100), end: 10 }],
    ["beyond the end", 5000, 5100, { start: 9, end: 10 }],
  ])("keeps the rows within the overscan of %s", (_, top, bottom, range) => {
    expect(rowsInView(tops, top, bottom)).toEqual(range);
  });
});
