// Renaming a group from the roster: the group is opened first, and the name
// is saved only while that group is still the one the channel model shows.

import type { ChannelModel } from "../../model/channels/ChannelModel";
import type { ChannelViewState } from "../../model/channels/channelViewState";

export const GROUP_OPEN_WAIT_MS = 5_000;

type ChannelSource = Pick<ChannelModel, "getSnapshot" | "subscribe" | "updateMembers">;

function shown(view: ChannelViewState, channelId: string): boolean {
  return view.channelId === channelId && view.channel?.channel.id === channelId;
}

/** Settles with the channel view once `channelId` is shown, or null when it is not within the wait. */
export function whenShown(channels: ChannelSource, channelId: string, waitMs = GROUP_OPEN_WAIT_MS): Promise<ChannelViewState | null> {
  return new Promise((resolve) => {
    let timer: ReturnType<typeof setTimeout> | null = null;
    let stop = () => {};
    const check = () => {
      const view = channels.getSnapshot();
      if (!shown(view, channelId)) return false;
      if (timer) clearTimeout(timer);
      stop();
      resolve(view);
      return true;
    };
    if (check()) return;
    stop = channels.subscribe(() => void check());
    timer = setTimeout(() => {
      stop();
      resolve(null);
    }, waitMs);
  });
}

/**
 * True once the Core took the new name. `stillCurrent` tells whether the
 * screen is still on the Workspace the rename started in.
 */
export async function renameGroup(channels: ChannelSource, channelId: string, name: string, stillCurrent: () => boolean): Promise<boolean> {
  const view = await whenShown(channels, channelId);
  if (!view || !stillCurrent()) return false;
  const now = channels.getSnapshot();
  if (now.scope !== view.scope || !shown(now, channelId)) return false;
  return channels.updateMembers(name, now.channel!.channel.memberIds);
}
