import { describe, expect, it } from "vitest";
import { availabilityMessageKey, conversationAvailability, conversationSpace, isTemporaryFolder, isVisibleConversation, type SpaceLookup } from "./conversationSpace";

const directory: SpaceLookup = {
  activeId: "personal",
  spaces: [
    { id: "personal", kind: "personal", profileId: "personal" },
    { id: "org:acme", kind: "organization", profileId: "acme", profileIds: ["acme", "acme-2"], accessState: "valid" },
    { id: "org:gone", kind: "organization", profileId: "gone", accessState: "expired" },
    { id: "org:bad", kind: "organization", profileId: "bad", accessState: "invalid" },
  ],
};

describe("conversationSpace", () => {
  it.each([
    [{ spaceId: "org:acme", profileId: "personal" }, "org:acme"],
    [{ profileId: "personal" }, "personal"],
    [{ profileId: "acme" }, "org:acme"],
    [{ profileId: "acme-2" }, "org:acme"],
    [{ profileId: "stranger" }, "org-profile:stranger"],
    [{}, "unbound"],
  ])("%j belongs to %s", (session, expected) => {
    expect(conversationSpace(session, directory)).toBe(expected);
  });
});

describe("conversationAvailability", () => {
  it.each([
    ["no directory, personal", { profileId: "personal" }, null, "current"],
    ["no directory, company", { spaceId: "org:acme" }, null, "missing"],
    ["active Space", { spaceId: "personal" }, directory, "current"],
    ["unknown Space", { spaceId: "org:elsewhere" }, directory, "missing"],
    ["locked directory", { spaceId: "org:acme" }, { ...directory, switchLocked: true }, "locked"],
    ["expired access", { spaceId: "org:gone" }, directory, "access-unavailable"],
    ["invalid access", { profileId: "bad" }, directory, "access-unavailable"],
    ["another valid Space", { spaceId: "org:acme" }, directory, "switchable"],
  ] as const)("%s", (_, session, lookup, expected) => {
    expect(conversationAvailability(session, lookup)).toBe(expected);
  });

  it.each([
    ["missing", "sessionMissingSpaceError"],
    ["locked", "sessionLockedSpaceError"],
    ["access-unavailable", "sessionUnavailableSpaceError"],
    ["switchable", "sessionOtherSpaceError"],
  ] as const)("%s opens with the message %s", (availability, key) => {
    expect(availabilityMessageKey(availability)).toBe(key);
  });
});

describe("temporary folders", () => {
  it.each([
    ["/tmp/x", true],
    ["/private/tmp/x", true],
    ["/var/folders/ab/T/run", true],
    ["/private/var/folders/ab/T/run", true],
    ["/home/a/tmp.abc/project", true],
    ["/home/a/tmp./project", false],
    ["/home/a/tavo-test-42", true],
    ["/home/a/tavo-dbg-x/y", true],
    ["/home/a/tavo-serve-", true],
    ["/home/a/tmp/project", false],
    ["/tmpfiles/project", false],
    ["/home/a/projects/atlas", false],
  ])("%s temporary: %s", (cwd, expected) => {
    expect(isTemporaryFolder(cwd)).toBe(expected);
  });

  it("hides scheduled runs, archived conversations and temporary folders", () => {
    expect(isVisibleConversation({ source: "cron", cwd: "/home/a" })).toBe(false);
    expect(isVisibleConversation({ archived: true, cwd: "/home/a" })).toBe(false);
    expect(isVisibleConversation({ cwd: "/tmp/x" })).toBe(false);
    expect(isVisibleConversation({ source: "gateway", cwd: "/home/a" })).toBe(true);
  });
});
