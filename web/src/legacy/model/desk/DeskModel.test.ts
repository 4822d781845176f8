import { describe, expect, it, vi } from "vitest";
import { DESK_CHANGE_METHODS, DESK_FEATURE, DeskModel, organizationSpace, type DeskClient, type DeskHost } from "./DeskModel";
import { entryOf } from "./deskBoardState";

const ORGANIZATIONS = {
  connections: [
    { id: "acme", label: "Acme", gatewayUrl: "https://a", accessState: "valid", active: false, spaceId: "org-acme" },
    { id: "globex", label: "Globex", gatewayUrl: "https://g", accessState: "valid", active: true, tenantId: "gx" },
  ],
  switchLocked: false,
};
const DESKS = { connections: [{ profileId: "acme", configured: true, bindingRevision: "1" }], legacyUnbound: false };

function fakeClient(change: Partial<DeskClient> = {}, features = [DESK_FEATURE], methods: readonly string[] = DESK_CHANGE_METHODS): DeskClient {
  const details = (profileId: string, taskId: string) => ({ profileId, task: { id: taskId, state: "open" } });
  return {
    supports: (method) => methods.includes(method),
    supportsFeature: (name) => features.includes(name),
    listOrganizationConnections: vi.fn(async () => ORGANIZATIONS),
    listDeskConnections: vi.fn(async () => DESKS),
    deskSnapshot: vi.fn(async (profileId: string) => ({ profileId, tasks: [] })),
    getDeskTask: vi.fn(async (profileId: string, taskId: string) => details(profileId, taskId)),
    createDeskTask: vi.fn(async (profileId: string) => details(profileId, "T-9")),
    claimDeskTask: vi.fn(async (profileId: string, taskId: string) => details(profileId, taskId)),
    ackDeskTask: vi.fn(async () => null),
    transitionDeskTask: vi.fn(async () => null),
    completeDeskTask: vi.fn(async () => null),
    cancelDeskTask: vi.fn(async () => null),
    commentDeskTask: vi.fn(async () => null),
    ...change,
  };
}

function setUp(client: DeskClient | null, host: Partial<DeskHost> = {}) {
  const taken: unknown[] = [];
  const errors: string[] = [];
  const model = new DeskModel({
    client: () => client,
    home: () => "/home/ava/",
    locale: () => "en",
    takeOrganizations: (answer) => taken.push(answer),
    activeSpaceId: () => "personal",
    switchSpace: async () => true,
    setError: (text) => errors.push(text),
    ...host,
  });
  return { model, taken, errors };
}

describe("the desk model's directory", () => {
  it("reads both lists with the personal workspace, shares the organizations and prefers the active one", async () => {
    const client = fakeClient();
    const { model, taken } = setUp(client);
    await model.loadDirectory();
    expect(client.listOrganizationConnections).toHaveBeenCalledWith("/home/ava/.tavo/workspace");
    expect(taken).toEqual([ORGANIZATIONS]);
    const { directory, board } = model.getSnapshot();
    expect(directory.phase).toBe("ready");
    expect(board.selectedProfileId).toBe("globex");
    expect([...board.revisionsByProfile.keys()]).toEqual(["acme", "globex"]);
  });

  it.each<[string, DeskClient]>([
    ["without the feature", fakeClient({}, [])],
    ["without an organization list", fakeClient({ listOrganizationConnections: async () => null })],
    ["without a desk list", fakeClient({ listDeskConnections: async () => null })],
  ])("is only a preview %s", async (_name, client) => {
    const { model } = setUp(client);
    await model.loadDirectory();
    expect(model.getSnapshot().directory.phase).toBe("unsupported");
  });

  it("keeps a failure's message to 240 characters and drops an answer a newer load replaced", async () => {
    const { model } = setUp(fakeClient({ listDeskConnections: async () => Promise.reject(new Error("x".repeat(300))) }));
    await model.loadDirectory();
    expect(model.getSnapshot().directory).toMatchObject({ phase: "error", error: "x".repeat(240) });

    let answer: (value: unknown) => void = () => {};
    const slow = fakeClient({ listOrganizationConnections: vi.fn().mockReturnValueOnce(new Promise((resolve) => (answer = resolve))).mockResolvedValue(ORGANIZATIONS) });
    const { model: second, taken } = setUp(slow);
    const first = second.loadDirectory();
    await second.loadDirectory();
    answer({ connections: [], switchLocked: false });
    await first;
    expect(taken).toEqual([ORGANIZATIONS]);
    expect(second.getSnapshot().board.revisionsByProfile.size).toBe(2);
  });

  it("manages work only when all seven change methods are listed", () => {
    expect(setUp(fakeClient()).model.canManage()).toBe(true);
    expect(setUp(fakeClient({}, [DESK_FEATURE], DESK_CHANGE_METHODS.slice(1))).model.canManage()).toBe(false);
    expect(setUp(null).model.canManage()).toBe(false);
  });
});

describe("the desk model's reads and changes", () => {
  it("reads the board with its filter and explains an engine without the desk", async () => {
    const client = fakeClient({ deskSnapshot: vi.fn(async () => null) });
    const { model } = setUp(client);
    await model.readBoard("acme", "review");
    expect(client.deskSnapshot).toHaveBeenCalledWith("acme", "review");
    expect(model.getSnapshot().filter).toBe("review");
    expect(entryOf(model.getSnapshot().board.snapshotsByProfile, "acme")).toMatchObject({
      phase: "error",
      error: "This Tavo engine does not support organization Desk. Update Desktop.",
    });
  });

  it("files work with the title trimmed, reads the board again and opens the new task", async () => {
    const client = fakeClient();
    const { model } = setUp(client);
    await model.createWork("acme", { kind: "dispatch", title: "  Check backups ", body: " as typed\n", risk: "low", priority: "normal", severity: "minor" });
    expect(client.createDeskTask).toHaveBeenCalledWith("acme", { kind: "dispatch", title: "Check backups", body: " as typed\n", risk: "low", priority: "normal", severity: "minor" });
    expect(client.deskSnapshot).toHaveBeenCalledWith("acme", "open");
    expect(model.getSnapshot().board.openTask).toEqual({ profileId: "acme", taskId: "T-9" });
    expect(client.getDeskTask).toHaveBeenCalledWith("acme", "T-9");
  });

  it("reads the task and the board after a change, and turns a null answer into the update text", async () => {
    const client = fakeClient();
    const { model } = setUp(client);
    await model.changeTask("acme", "T-1", { kind: "claim" });
    expect(client.getDeskTask).toHaveBeenCalledWith("acme", "T-1");
    expect(client.deskSnapshot).toHaveBeenCalledTimes(1);
    await expect(model.changeTask("acme", "T-1", { kind: "cancel", detail: "Duplicate", claimFence: 3 })).rejects.toThrow(
      "This Tavo engine does not support organization work management yet. Update the engine first.",
    );
    expect(client.cancelDeskTask).toHaveBeenCalledWith("acme", "T-1", "Duplicate", 3);
    expect(client.deskSnapshot).toHaveBeenCalledTimes(1);
  });
});

describe("an organization the settings made active", () => {
  it("is selected once the directory has been read again, and a failed read goes to the error line", async () => {
    const client = fakeClient();
    const { model, errors } = setUp(client);
    await model.loadDirectory();
    expect(model.getSnapshot().board.selectedProfileId).toBe("globex");
    await model.showActivated("acme");
    expect(client.listOrganizationConnections).toHaveBeenCalledTimes(2);
    expect(model.getSnapshot().board.selectedProfileId).toBe("acme");

    const failing = setUp(fakeClient({ listDeskConnections: async () => Promise.reject(new Error("y".repeat(300))) }));
    await failing.model.showActivated("acme");
    expect(failing.errors).toEqual(["y".repeat(240)]);
    await failing.model.loadDirectory();
    expect(failing.errors).toHaveLength(1);
    expect(errors).toEqual([]);
  });
});

describe("choosing an organization", () => {
  it.each([
    [{ id: "a", spaceId: "org-a", tenantId: "t" }, "org-a"],
    [{ id: "a", spaceId: "", tenantId: "t" }, "org:t"],
    [{ id: "a", spaceId: "", tenantId: "" }, "org-profile:a"],
  ])("works in the organization's Space %#", (organization, space) => {
    expect(organizationSpace(organization)).toBe(space);
  });

  it("selects at once in the active Space, refuses a pinned one, and otherwise switches, reloads and selects", async () => {
    const switchSpace = vi.fn(async () => true);
    const client = fakeClient();
    const { model, errors } = setUp(client, { activeSpaceId: () => "org-acme", switchSpace });
    await model.loadDirectory();
    await model.selectOrganization("acme");
    expect(model.getSnapshot().board.selectedProfileId).toBe("acme");
    expect(switchSpace).not.toHaveBeenCalled();

    await model.selectOrganization("globex");
    expect(switchSpace).toHaveBeenCalledWith("org:gx");
    expect(client.listOrganizationConnections).toHaveBeenCalledTimes(2);
    expect(model.getSnapshot()).toMatchObject({ switchingProfileId: null, board: { selectedProfileId: "globex" } });

    const locked = fakeClient({ listOrganizationConnections: async () => ({ ...ORGANIZATIONS, switchLocked: true }) });
    const pinned = setUp(locked, { switchSpace });
    await pinned.model.loadDirectory();
    await pinned.model.selectOrganization("acme");
    expect(pinned.errors).toEqual(["This project or launch configuration pins the organization. Remove the pin before switching."]);
    expect(pinned.model.getSnapshot().board.selectedProfileId).toBe("globex");
    expect(errors).toEqual([]);
  });
});
