import { describe, expect, it } from "vitest";
import { collaborationMemberLabels, principalLabel } from "./memberLabels";

const member = (principalId: string, displayName: string) => ({ principalId, displayName, kind: "human" as const, role: "MEMBER" as const });

describe("collaborationMemberLabels", () => {
  it.each([
    ["a unique name stays as it is", [member("p-1", "Ava")], { "p-1": "Ava" }],
    [
      "equal names (after NFKC, trimming and case) get the last 8 of the id",
      [member("user-aaaa1111", "Sam Lee"), member("user-bbbb2222", " ｓａｍ lee ")],
      { "user-aaaa1111": "Sam Lee · aaaa1111", "user-bbbb2222": " ｓａｍ lee  · bbbb2222" },
    ],
    [
      "equal names with equal last 8 get the full ids",
      [member("org1-abcd1234", "Sam"), member("org2-abcd1234", "Sam"), member("x-99999999", "Sam")],
      { "org1-abcd1234": "Sam · org1-abcd1234", "org2-abcd1234": "Sam · org2-abcd1234", "x-99999999": "Sam · 99999999" },
    ],
  ])("%s", (_case, members, expected) => {
    expect(Object.fromEntries(collaborationMemberLabels(members))).toEqual(expected);
  });

  it("names a principal outside the roster as a member with the last 8 of its id", () => {
    expect(principalLabel(new Map(), "principal-0123456789", "Member")).toBe("Member 23456789");
  });
});
