import { describe, expect, it } from "vitest";
import { UnsavedChangesGuard, type GuardContext, type SettingsAction } from "./unsavedChangesGuard";

function setUp() {
  let context: GuardContext = { workspaceId: "ws_a", generation: "g1", page: "connections" };
  const committed: SettingsAction[] = [];
  const guard = new UnsavedChangesGuard(() => context, (action) => committed.push(action));
  return { guard, committed, move: (patch: Partial<GuardContext>) => (context = { ...context, ...patch }) };
}

describe("UnsavedChangesGuard", () => {
  it("commits at once without a draft, and asks first with one", () => {
    const { guard, committed } = setUp();
    guard.request({ kind: "page", page: "runtimes" });
    expect(committed).toEqual([{ kind: "page", page: "runtimes" }]);
    guard.setDirty(true);
    guard.request({ kind: "close" });
    expect(committed).toHaveLength(1);
    expect(guard.getSnapshot()).toMatchObject({ action: { kind: "close" }, context: { page: "connections" } });
    expect(Object.isFrozen(guard.getSnapshot())).toBe(true);
  });

  it("ignores further requests while one is pending; cancel keeps the draft", () => {
    const { guard, committed } = setUp();
    guard.setDirty(true);
    guard.request({ kind: "page", page: "runtimes" });
    guard.request({ kind: "close" });
    expect(guard.getSnapshot()?.action).toEqual({ kind: "page", page: "runtimes" });
    guard.cancel();
    expect(guard.getSnapshot()).toBeNull();
    expect(guard.isDirty).toBe(true);
    expect(committed).toEqual([]);
    expect(guard.confirm()).toBe("none");
  });

  it.each([
    ["workspace", { workspaceId: "ws_b" }],
    ["generation", { generation: "g2" }],
    ["page", { page: "runtimes" }],
  ])("refuses a confirmation whose %s changed meanwhile", (_name, patch) => {
    const { guard, committed, move } = setUp();
    guard.setDirty(true);
    guard.request({ kind: "scope", workspaceId: "ws_b" });
    move(patch);
    expect(guard.confirm()).toBe("stale");
    expect(committed).toEqual([]);
    expect(guard.isDirty).toBe(true);
    expect(guard.getSnapshot()).toBeNull();
  });

  it("discards the draft and commits when the context still holds", () => {
    const { guard, committed } = setUp();
    guard.setDirty(true);
    guard.request({ kind: "skill", workspaceId: "ws_a" });
    expect(guard.confirm()).toBe("committed");
    expect(committed).toEqual([{ kind: "skill", workspaceId: "ws_a" }]);
    expect(guard.isDirty).toBe(false);
  });
});
