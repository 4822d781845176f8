import { describe, expect, it } from "vitest";
import { compareEngineVersion, compareVersions, isMismatchedEngine } from "./versions";

describe("compareVersions", () => {
  it.each([
    ["v1.2.0", "1.2.0+build.7", "matching"],
    ["1.2.0-rc.1", "1.2.0", "older"],
    ["1.2.0", "1.2.0-rc.1", "newer"],
    ["1.2.0-01", "1.2.0", "incompatible"],
    ["1.2.0-beta.01", "1.2.0", "incompatible"],
    ["1.2.0", "nonsense", "incompatible"],
    ["", "1.2.0", "unknown"],
    ["   ", "1.2.0", "unknown"],
    ["1.1.9", "1.2.0", "older"],
    ["1.3.0", "1.2.0", "newer"],
    ["1.2.0-alpha", "1.2.0-alpha.1", "older"],
    ["1.2.0-alpha.beta", "1.2.0-alpha.1", "newer"],
    ["1.2.0-2", "1.2.0-10", "older"],
    ["1.2.0-B", "1.2.0-a", "older"],
    ["9007199254740993.0.0", "9007199254740992.0.0", "newer"],
    ["1.99999999999999999999999.0", "1.99999999999999999999998.0", "newer"],
    [" 1.2.0 ", "1.2.0", "matching"],
    ["01.2.0", "1.2.0", "incompatible"],
  ])("%s against %s is %s", (running, expected, result) => {
    expect(compareVersions(running, expected)).toBe(result);
  });

  it("compares the engine with the shipped 1.2.0 and counts older and unparsable as mismatched", () => {
    expect(compareEngineVersion("v1.2.0")).toBe("matching");
    expect([["1.1.9"], ["1.2.0-beta.01"], ["v1.2.0"], ["1.3.0"], [""]].map(([v]) => isMismatchedEngine(v!))).toEqual([
      true,
      true,
      false,
      false,
      false,
    ]);
  });
});
