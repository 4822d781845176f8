import { describe, expect, it } from "vitest";
import { deskBoardReducer, deskTaskKey, EMPTY_DESK_BOARD, entryOf, profileRevision, type DeskBoardAction, type DeskBoardState } from "./deskBoardState";
import { details, snapshot } from "./deskTestData";

const organization = { gatewayUrl: "https://g.example", enrolledAt: "2026-01-05", accessState: "valid" };
const desk = { profileId: "a", bindingRevision: "b3", configured: true, needsRebind: false, host: "desk.example", agentId: "agent-1" };

const run = (actions: DeskBoardAction[], from: DeskBoardState = EMPTY_DESK_BOARD) => actions.reduce(deskBoardReducer, from);
const sync = (profiles: Array<[string, string]>, preferredProfileId?: string): DeskBoardAction => ({
  type: "directorySynced",
  profiles: profiles.map(([profileId, revision]) => ({ profileId, revision })),
  preferredProfileId,
});

// Two profiles, each with a read board and an open task of "a".
const loaded = run([
  sync([["a", "r1"], ["b", "r1"]]),
  { type: "snapshotStarted", profileId: "a", generation: 1 },
  { type: "snapshotSucceeded", profileId: "a", generation: 1, data: snapshot("a") },
  { type: "snapshotStarted", profileId: "b", generation: 2 },
  { type: "snapshotSucceeded", profileId: "b", generation: 2, data: snapshot("b") },
  { type: "openTask", profileId: "a", taskId: "T-1" },
  { type: "taskStarted", profileId: "a", taskId: "T-1", generation: 3 },
  { type: "taskSucceeded", profileId: "a", taskId: "T-1", generation: 3, data: details("a", "T-1") },
  { type: "taskStarted", profileId: "b", taskId: "T-1", generation: 4 },
  { type: "taskSucceeded", profileId: "b", taskId: "T-1", generation: 4, data: details("b", "T-1") },
]);

describe("a profile's revision", () => {
  it("writes the eight members in order, missing texts as empty", () => {
    expect(JSON.parse(profileRevision(organization, desk))).toEqual(["https://g.example", "2026-01-05", "valid", "b3", true, false, "desk.example", "agent-1"]);
    expect(JSON.parse(profileRevision({ ...organization, enrolledAt: "" }, undefined))).toEqual(["https://g.example", "", "valid", "", false, false, "", ""]);
  });

  it.each([
    ["the gateway", { ...organization, gatewayUrl: "https://h.example" }, desk],
    ["the binding", organization, { ...desk, bindingRevision: "b4" }],
    ["a rebind", organization, { ...desk, needsRebind: true }],
    ["the desk agent", organization, { ...desk, agentId: "agent-2" }],
  ])("changes with %s", (_name, changedOrganization, changedDesk) => {
    expect(profileRevision(changedOrganization, changedDesk)).not.toBe(profileRevision(organization, desk));
  });
});

describe("deskTaskKey", () => {
  it("joins the ids with a NUL so no pair of ids collides", () => {
    expect(deskTaskKey("a", "T-1")).toBe("a\u0000T-1");
    expect(deskTaskKey("a:b", "c")).not.toBe(deskTaskKey("a", "b:c"));
  });
});

describe("the desk board reducer", () => {
  it("keeps entries and the open task only for profiles whose revision is unchanged", () => {
    const next = deskBoardReducer(loaded, sync([["a", "r2"], ["b", "r1"]]));
    expect([...next.snapshotsByProfile.keys()]).toEqual(["b"]);
    expect([...next.tasksByKey.keys()]).toEqual([deskTaskKey("b", "T-1")]);
    expect(next.openTask).toBeUndefined();
    const same = deskBoardReducer(loaded, sync([["a", "r1"], ["b", "r2"]]));
    expect(same.openTask).toEqual({ profileId: "a", taskId: "T-1" });
    expect([...same.tasksByKey.keys()]).toEqual([deskTaskKey("a", "T-1")]);
  });

  it.each([
    ["keeps a selection that still exists", "b", [["a", "r"], ["b", "r"]], "a", "b"],
    ["takes the preferred profile when the selection went", "gone", [["a", "r"], ["b", "r"]], "b", "b"],
    ["takes the first profile without a known preference", undefined, [["a", "r"], ["b", "r"]], "zzz", "a"],
    ["selects nothing without profiles", "a", [], "a", undefined],
  ] as const)("%s", (_name, selected, profiles, preferred, expected) => {
    const from = selected ? { ...EMPTY_DESK_BOARD, selectedProfileId: selected } : EMPTY_DESK_BOARD;
    expect(deskBoardReducer(from, sync(profiles.map(([id, rev]) => [id, rev]), preferred)).selectedProfileId).toBe(expected);
  });

  it("starts a read keeping the data shown and clearing the error", () => {
    const failed = run([{ type: "snapshotStarted", profileId: "a", generation: 9 }, { type: "snapshotFailed", profileId: "a", generation: 9, error: "down" }], loaded);
    expect(entryOf(failed.snapshotsByProfile, "a")).toMatchObject({ phase: "error", error: "down", data: snapshot("a") });
    const again = deskBoardReducer(failed, { type: "snapshotStarted", profileId: "a", generation: 10 });
    expect(entryOf(again.snapshotsByProfile, "a")).toEqual({ generation: 10, phase: "loading", data: snapshot("a") });
  });

  it.each<[string, DeskBoardAction]>([
    ["a board answer of an older generation", { type: "snapshotSucceeded", profileId: "a", generation: 5, data: snapshot("a") }],
    ["a board answer for another profile", { type: "snapshotSucceeded", profileId: "a", generation: 6, data: snapshot("b") }],
    ["a board failure of an older generation", { type: "snapshotFailed", profileId: "a", generation: 5, error: "late" }],
    ["a task answer for another task", { type: "taskSucceeded", profileId: "a", taskId: "T-1", generation: 6, data: details("a", "T-2") }],
    ["a task answer for another profile", { type: "taskSucceeded", profileId: "a", taskId: "T-1", generation: 6, data: details("b", "T-1") }],
    ["a task failure of an older generation", { type: "taskFailed", profileId: "a", taskId: "T-1", generation: 5, error: "late" }],
  ])("ignores %s", (_name, action) => {
    const reading = run([{ type: "snapshotStarted", profileId: "a", generation: 6 }, { type: "taskStarted", profileId: "a", taskId: "T-1", generation: 6 }], loaded);
    expect(deskBoardReducer(reading, action)).toBe(reading);
  });

  it("reads a missing entry as idle and forgets all on reset", () => {
    expect(entryOf(loaded.snapshotsByProfile, "nobody")).toEqual({ generation: 0, phase: "idle" });
    expect(deskBoardReducer(loaded, { type: "reset" })).toBe(EMPTY_DESK_BOARD);
    expect(deskBoardReducer(loaded, { type: "closeTask" }).openTask).toBeUndefined();
  });
});
