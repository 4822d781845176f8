import { describe, expect, it } from "vitest";
import { canManage, workspacePages } from "./pageTable";

describe("settings pages", () => {
  it.each([
    ["owner", true],
    ["admin", true],
    ["member", false],
    [undefined, false],
  ])("a %s may change workspace settings: %s", (role, allowed) => {
    expect(canManage(role)).toBe(allowed);
  });

  it("offers members only in a team workspace", () => {
    expect(workspacePages("team")).toContain("members");
    expect(workspacePages(undefined)).not.toContain("members");
  });
});
