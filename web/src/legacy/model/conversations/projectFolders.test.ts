import { describe, expect, it } from "vitest";
import { MemoryStorage } from "../../engine/testing/memoryStorage";
import { folderGroups, hideFolderIn, openFolderIn, readFolderLists } from "./projectFolders";

describe("folder lists per Space", () => {
  it.each([
    ["a company Space reads its suffixed keys", "org:x", { "tavo.workspaces.space.org%3Ax": '["/a"]', "tavo.workspaces": '["/bare"]' }, ["/a"]],
    ["a company Space never reads the bare keys", "org:x", { "tavo.workspaces": '["/bare"]' }, []],
    ["the personal Space falls back to the bare keys", "personal", { "tavo.workspaces": '["/bare"]' }, ["/bare"]],
    ["the personal Space prefers its suffixed keys", "personal", { "tavo.workspaces.space.personal": '["/own"]', "tavo.workspaces": '["/bare"]' }, ["/own"]],
    ["duplicates, empty and non-string entries drop", "personal", { "tavo.workspaces": '["/a", "", 3, null, "/a", "/b"]' }, ["/a", "/b"]],
    ["an unreadable value counts as empty", "personal", { "tavo.workspaces": "{not json" }, []],
    ["a non-list counts as empty", "personal", { "tavo.workspaces": '{"a": 1}' }, []],
  ])("%s", (_, spaceId, stored, opened) => {
    const storage = new MemoryStorage();
    for (const [key, value] of Object.entries(stored)) storage.setItem(key, value);
    expect(readFolderLists(storage, spaceId).opened).toEqual(opened);
  });

  it("moves a folder between the lists and writes both keys of the Space", () => {
    const storage = new MemoryStorage();
    let lists = readFolderLists(storage, "org:x");
    lists = openFolderIn(storage, lists, "/a");
    lists = openFolderIn(storage, lists, "/b");
    lists = hideFolderIn(storage, lists, "/a");
    expect(lists).toEqual({ spaceId: "org:x", opened: ["/b"], hidden: ["/a"] });
    lists = openFolderIn(storage, lists, "/a");
    expect(storage.json("tavo.workspaces.space.org%3Ax")).toEqual(["/b", "/a"]);
    expect(storage.json("tavo.hiddenWorkspaces.space.org%3Ax")).toEqual([]);
    expect(storage.values.has("tavo.workspaces")).toBe(false);
  });
});

describe("folderGroups", () => {
  const conversation = (cwd: string, updatedAt: string, source = "interactive") => ({ cwd, updatedAt, source });
  it("lists empty opened folders latest first, then folders by their newest conversation", () => {
    const groups = folderGroups(
      { spaceId: "personal", opened: ["/p/empty-old", "/p/atlas", "/tmp/x", "/p/empty-new", "/p/hidden", "/home/a/.tavo/workspace"], hidden: ["/p/hidden"] },
      [
        conversation("/p/atlas", "2026-01-01T00:00:00Z"),
        conversation("/p/harbor", "2026-01-03T00:00:00Z"),
        conversation("/p/atlas", "2026-01-04T00:00:00Z"),
        conversation("/p/hidden", "2026-01-09T00:00:00Z"),
        conversation("/p/chat", "2026-01-09T00:00:00Z", "gateway"),
        conversation("/p/cron", "2026-01-09T00:00:00Z", "cron"),
        conversation("/tmp/tavo-test-1", "2026-01-09T00:00:00Z"),
        conversation("/home/a/.tavo/workspace", "2026-01-09T00:00:00Z"),
      ],
      "/home/a/.tavo/workspace",
    );
    expect(groups.map((group) => [group.folder, group.conversations.length])).toEqual([
      ["/p/empty-new", 0],
      ["/p/empty-old", 0],
      ["/p/atlas", 2],
      ["/p/harbor", 1],
    ]);
  });
});
