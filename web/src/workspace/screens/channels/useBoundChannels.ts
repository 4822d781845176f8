import { useEffect } from "react";
import type { WorkspaceView } from "../../core/workspaceView";
import type { ChannelModel } from "../../model/channels/ChannelModel";
import { channelModelFor } from "../../model/channels/channelModelFor";
import type { WorkspaceModel } from "../../model/WorkspaceModel";

// The Workspace view each channel model last refreshed for, so the sidebar
// and the group section together ask once per change.
const refreshedFor = new WeakMap<ChannelModel, WorkspaceView>();

// The Workspace's channel model, bound to the shown Workspace and refreshed
// whenever the Workspace changes.
export function useBoundChannels(model: WorkspaceModel, workspace: WorkspaceView | null): ChannelModel {
  const channels = channelModelFor(model);
  const workspaceId = workspace?.workspaceId ?? "";
  const generation = workspace?.resourceGeneration ?? "";
  useEffect(() => channels.bind(workspaceId, generation), [channels, workspaceId, generation]);
  useEffect(() => {
    if (!workspace || refreshedFor.get(channels) === workspace) return;
    refreshedFor.set(channels, workspace);
    void channels.refresh();
  }, [channels, workspace]);
  return channels;
}
