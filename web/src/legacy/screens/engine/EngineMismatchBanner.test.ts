import { describe, expect, it } from "vitest";
import { bannerButtonKey } from "./EngineMismatchBanner";

describe("the version banner's button", () => {
  it.each([
    [true, 0, "engineRestarting"],
    [true, 2, "engineRestarting"],
    [false, 1, "engineRestartReviewTasks"],
    [false, 0, "engineRestartNow"],
  ])("restarting %s with %i running tasks reads %s", (restarting, running, key) => {
    expect(bannerButtonKey(restarting, running)).toBe(key);
  });
});
