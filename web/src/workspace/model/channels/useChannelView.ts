import { useSyncExternalStore } from "react";
import type { ChannelModel } from "./ChannelModel";
import type { ChannelViewState } from "./channelViewState";

// The one way screens read the channel model.
export function useChannelView(model: ChannelModel): ChannelViewState {
  return useSyncExternalStore(model.subscribe, model.getSnapshot);
}
