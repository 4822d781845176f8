import { describe, expect, it } from "vitest";
import { progressPercent } from "./DesktopUpdateNotice";

describe("the update progress", () => {
  it.each([
    [0, 400, 0],
    [101, 400, 25],
    [399, 400, 100],
    [900, 400, 100],
    [50, undefined, null],
    [50, 0, null],
  ])("%i of %s is %s percent", (downloaded, total, percent) => {
    expect(progressPercent(downloaded, total)).toBe(percent);
  });
});
