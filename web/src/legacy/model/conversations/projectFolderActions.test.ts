import { describe, expect, it } from "vitest";
import { MemoryStorage } from "../../engine/testing/memoryStorage";
import { ProjectFolderActions } from "./projectFolderActions";

function setup(options: { picked?: string | null; selected?: string | null; leave?: boolean; confirm?: boolean } = {}) {
  const storage = new MemoryStorage();
  const events: string[] = [];
  let space = "personal";
  const actions = new ProjectFolderActions({
    storage: () => storage,
    activeSpaceId: () => space,
    pickFolder: async () => (options.picked === undefined ? "/p/atlas" : options.picked),
    openFolderConversation: async (folder) => void events.push(`open ${folder}`),
    selectedProjectFolder: () => options.selected ?? null,
    leaveProjects: () => {
      events.push("chat");
      return options.leave ?? true;
    },
    forgetRememberedProject: (folder) => void events.push(`forget ${folder}`),
    confirm: () => options.confirm ?? true,
    removeQuestion: (name) => `remove ${name}?`,
  });
  return { actions, storage, events, setSpace: (id: string) => (space = id) };
}

describe("project folders", () => {
  it("opens a picked folder into the Space's list and its conversation", async () => {
    const { actions, storage, events } = setup();
    expect(await actions.pickAndOpen()).toBe(true);
    expect(storage.json("tavo.workspaces.space.personal")).toEqual(["/p/atlas"]);
    expect(events).toEqual(["open /p/atlas"]);
  });

  it("does nothing when the picker is cancelled", async () => {
    const { actions, events, storage } = setup({ picked: null });
    expect(await actions.pickAndOpen()).toBe(false);
    expect(events).toEqual([]);
    expect(storage.writes).toEqual([]);
  });

  it("removing the open project's folder first moves to chat; a refused move keeps it", () => {
    const refused = setup({ selected: "/p/atlas", leave: false });
    refused.actions.openFolder("/p/atlas");
    expect(refused.actions.removeFolder("/p/atlas")).toBe(false);
    expect(refused.actions.current().opened).toEqual(["/p/atlas"]);

    const moved = setup({ selected: "/p/atlas" });
    moved.actions.openFolder("/p/atlas");
    expect(moved.actions.removeFolder("/p/atlas")).toBe(true);
    expect(moved.events).toEqual(["chat", "forget /p/atlas"]);
    expect(moved.actions.current()).toMatchObject({ opened: [], hidden: ["/p/atlas"] });
  });

  it("reads the lists again when the active Space changes", () => {
    const { actions, setSpace } = setup();
    actions.openFolder("/p/atlas");
    setSpace("org:x");
    expect(actions.current()).toEqual({ spaceId: "org:x", opened: [], hidden: [] });
    actions.openFolder("/p/harbor");
    setSpace("personal");
    expect(actions.current().opened).toEqual(["/p/atlas"]);
  });
});
