import { describe, expect, it, vi } from "vitest";
import type { ChannelViewState } from "../../model/channels/channelViewState";
import { renameGroup } from "./groupRename";

function source(initial: Partial<ChannelViewState>) {
  let view = initial as ChannelViewState;
  const listeners = new Set<() => void>();
  return {
    getSnapshot: () => view,
    subscribe: (listener: () => void) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    updateMembers: vi.fn(async () => true),
    show(next: Partial<ChannelViewState>) {
      view = { ...view, ...next } as ChannelViewState;
      for (const listener of listeners) listener();
    },
  };
}

const group = (id: string) => ({ channel: { id, name: "Launch crew", memberIds: ["ag_1", "ag_2"] } }) as unknown as ChannelViewState["channel"];

describe("renaming a group from the roster", () => {
  it("saves the name with the group's members once the group is shown", async () => {
    const channels = source({ scope: "s", channelId: null, channel: null });
    const done = renameGroup(channels, "c1", "Launch", () => true);
    channels.show({ channelId: "c1", channel: group("c1") });
    await expect(done).resolves.toBe(true);
    expect(channels.updateMembers).toHaveBeenCalledWith("Launch", ["ag_1", "ag_2"]);
  });

  it("saves nothing when the screen moved to another Workspace or the group never showed", async () => {
    vi.useFakeTimers();
    try {
      const moved = source({ scope: "s", channelId: "c1", channel: group("c1") });
      await expect(renameGroup(moved, "c1", "Launch", () => false)).resolves.toBe(false);
      const never = source({ scope: "s", channelId: "c2", channel: group("c2") });
      const done = renameGroup(never, "c1", "Launch", () => true);
      await vi.advanceTimersByTimeAsync(5_000);
      await expect(done).resolves.toBe(false);
      expect(moved.updateMembers).not.toHaveBeenCalled();
      expect(never.updateMembers).not.toHaveBeenCalled();
    } finally {
      vi.useRealTimers();
    }
  });
});
